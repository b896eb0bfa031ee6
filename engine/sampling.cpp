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

} // namespace plotnik
