// plotnik-eval's twin on muParser, for the command-line comparison: each
// line of standard input is given to muParser as text and its value printed
// with printf("%.15g\n"); a parser error prints "error: " and its message.
#include <muParser.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>

int main() {
    mu::Parser parser;
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t n;
    int status = 0;
    while ((n = getline(&line, &capacity, stdin)) > 0) {
        if (line[n - 1] == '\n') --n;
        try {
            parser.SetExpr(std::string(line, static_cast<std::size_t>(n)));
            std::printf("%.15g\n", parser.Eval());
        } catch (const mu::Parser::exception_type& e) {
            std::printf("error: %s\n", e.GetMsg().c_str());
            status = 1;
        }
    }
    std::free(line);
    if (std::fflush(stdout) != 0) return 3;
    return status;
}
