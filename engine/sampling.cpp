#include "engine/sampling.h"

#include "engine/expression.h"
#include "engine/number_text.h"
#include "engine/text_rules.h"

namespace plotnik {

std::string PrzygotujFunkcje(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (const char c : f) {
        if (c == ' ') continue;
        out += LowerAscii(c);
    }
    return out;
}

Extended Probkowanie::Wartosc(std::string_view F, double x) {
    tekstX_.clear();
    AppendFloatText(tekstX_, x);
    PodstawX(F, tekstX_, tekst_);
    return ObliczWyrazenie(tekst_);
}

Extended WartoscFunkcji(std::string_view f, double x) {
    Probkowanie probki;
    return probki.WartoscPrzygotowanej(PrzygotujFunkcje(f), x);
}

double OdczytajGranice(std::string_view tekst, double domyslna) {
    const double v = static_cast<double>(ObliczWyrazenie(tekst));
    return static_cast<double>(StrToFloatDef(FloatToStr(v), domyslna));
}

KolumnyWykresu::KolumnyWykresu(double xmin, double xmax, int szerokosc)
    : xmin_(xmin), krok_(ToDouble((static_cast<Extended>(xmax) - xmin) / szerokosc)) {}

double KolumnyWykresu::X(int c) const {
    return ToDouble(xmin_ + static_cast<Extended>(c) * krok_);
}

void DopiszBlad(std::string& out, const std::exception& e) {
    out += "error: ";
    out += WithPeriod(e.what());
}

bool DopiszWierszTabeli(std::string& out, KolumnyWykresu& kolumny, int c,
                        std::span<const std::string> przygotowane) {
    try {
        AppendFloatText(out, kolumny.X(c));
    } catch (const std::exception& e) {
        // No x for this column: every field of its line tells why.
        DopiszBlad(out, e);
        for (std::size_t k = 0; k < przygotowane.size(); ++k) {
            out += '\t';
            DopiszBlad(out, e);
        }
        out += '\n';
        return false;
    }
    bool wszystkie = true;
    for (const std::string& f : przygotowane) {
        out += '\t';
        try {
            AppendFloatText(out, static_cast<double>(kolumny.WartoscPrzygotowanej(f, c)));
        } catch (const std::exception& e) {
            DopiszBlad(out, e);
            wszystkie = false;
        }
    }
    out += '\n';
    return wszystkie;
}

std::string TabelaWartosci(double xmin, double xmax, int szerokosc, std::string_view funkcja) {
    KolumnyWykresu kolumny(xmin, xmax, szerokosc);
    const std::string przygotowana[] = {PrzygotujFunkcje(funkcja)};
    std::string out;
    for (int c = 0; c < szerokosc; ++c)
        DopiszWierszTabeli(out, kolumny, c, przygotowana);
    return out;
}

} // namespace plotnik
