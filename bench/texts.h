// The function texts every benchmark measures, in our names and in
// muParser's: the engine benchmark per column in one process, and the
// command-line comparison through plotnik-eval and its muParser twin.
#pragma once

namespace plotnik::bench {

struct Text {
    const char* name;
    const char* ours;
    const char* muparser; // the same function in muParser's names
};

// Long: about 150 characters and ten functions; deep: fifteen levels; the
// power, logarithm and hyperbolic sine alone, computed in software.
inline constexpr Text kTexts[] = {
    {"short_sin", "2*sin(x)", "2*sin(x)"},
    {"short_poly", "x^2+3*x-1", "x^2+3*x-1"},
    {"middle", "sqr(abs(x))*cos(3*x)", "sqrt(abs(x))*cos(3*x)"},
    {"long",
     "sin(x)*cos(2*x)+tan(x/7)-sqr(abs(x)+1)*atan(x/3)+ln(x*x+1)/(1+x*x/50)-hcos(x/9)*htan(x/4)+asin(x/20)"
     "+0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)-2.75*x/(1+x*x)+0.5",
     "sin(x)*cos(2*x)+tan(x/7)-sqrt(abs(x)+1)*atan(x/3)+ln(x*x+1)/(1+x*x/50)-cosh(x/9)*tanh(x/4)+asin(x/20)"
     "+0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)-2.75*x/(1+x*x)+0.5"},
    {"deep", "(((((((((((((((x+1)*2-3)/4+5)*6-7)/8+9)*2-1)/3+4)*5-6)/7+8)*9-1)/2+3)*4-5)/6+7)*2-1)/5+2)",
     "(((((((((((((((x+1)*2-3)/4+5)*6-7)/8+9)*2-1)/3+4)*5-6)/7+8)*9-1)/2+3)*4-5)/6+7)*2-1)/5+2)"},
    {"power", "2^x", "2^x"},
    {"logarithm", "ln(x)", "ln(x)"},
    {"hyperbolic", "hsin(x)", "sinh(x)"},
};

} // namespace plotnik::bench
