// A function's value at one x, and the x of each pixel column of a plot: the
// one sampling that the curve, plotnik-eval's value table and its -x option
// share, so that the three cannot drift apart.
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "engine/extended.h"

namespace plotnik {

// A function text as the compute action evaluates it: every space removed,
// the ASCII capitals lower-cased.
std::string PrzygotujFunkcje(std::string_view f);

// Evaluates function texts at given values of x; its text buffers are kept
// between calls, so a run over many columns allocates nothing.
class Probkowanie {
  public:
    // F, taken as it stands, at x: the number text of x put in place of every
    // "x" and the result evaluated. Throws what ObliczWyrazenie throws.
    Extended Wartosc(std::string_view F, double x);

    // The compute action's value of a prepared function text (PrzygotujFunkcje)
    // at x: an empty text gives 0 without any evaluation.
    Extended WartoscPrzygotowanej(std::string_view przygotowana, double x) {
        return przygotowana.empty() ? 0 : Wartosc(przygotowana, x);
    }

    // The number text of the x that Wartosc last put in.
    std::string_view TekstX() const { return tekstX_; }

  private:
    std::string tekstX_, tekst_;
};

// The compute action's value of f at x: f prepared, then evaluated at x.
Extended WartoscFunkcji(std::string_view f, double x);

// A plot bound read from its text as the bound boxes are read: the value of
// the text, rounded to double, then read back from its number text, so that
// a value that is not finite gives domyslna (-10 for a minimum, 10 for a
// maximum) and any other keeps its 15 significant digits. Throws what
// ObliczWyrazenie throws (ERangeError for an empty text).
double OdczytajGranice(std::string_view tekst, double domyslna);

// The pixel columns of a plot `szerokosc` columns wide over xmin..xmax as the
// curve samples them: krok = (xmax - xmin) / szerokosc and the x of column c,
// xmin + c * krok, each computed in extended precision and rounded to double.
// Column 0 is xmin; the last column lies one step short of xmax.
class KolumnyWykresu {
  public:
    // szerokosc >= 1. Throws EOverflow when the step leaves the double range.
    KolumnyWykresu(double xmin, double xmax, int szerokosc);

    // The x of column c. Throws EOverflow when it leaves the double range.
    double X(int c) const;

    // F, taken as it stands, at the x of column c (Probkowanie::Wartosc).
    Extended Wartosc(std::string_view F, int c) { return probki_.Wartosc(F, X(c)); }

    // The compute action's value of a prepared function text at the x of
    // column c (Probkowanie::WartoscPrzygotowanej).
    Extended WartoscPrzygotowanej(std::string_view przygotowana, int c) {
        return probki_.WartoscPrzygotowanej(przygotowana, X(c));
    }

  private:
    double xmin_;
    double krok_;
    Probkowanie probki_;
};

// The field of a value that an evaluation could not give: "error: " and the
// fault's message with its period.
void DopiszBlad(std::string& out, const std::exception& e);

// One line of the value table (plotnik-eval --table, the window's copy and
// CSV): the number text of the x of column c, then for each prepared function
// (PrzygotujFunkcje) a tab and its value there, then "\n". A fault is its
// field's text; a column without an x gives that fault in every field.
// False when any field is a fault.
bool DopiszWierszTabeli(std::string& out, KolumnyWykresu& kolumny, int c,
                        std::span<const std::string> przygotowane);

// The whole table of one function text over a plot of szerokosc columns
// (szerokosc >= 1): its lines as DopiszWierszTabeli gives them. Throws
// EOverflow when the column step leaves the double range.
std::string TabelaWartosci(double xmin, double xmax, int szerokosc, std::string_view funkcja);

} // namespace plotnik
