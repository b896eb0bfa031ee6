#include "history_file.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "text_codec.h"

namespace plotnik {

std::vector<std::string> PodzielNaLinie(std::string_view tekst) {
    if (const auto nul = tekst.find('\0'); nul != std::string_view::npos) tekst = tekst.substr(0, nul);
    std::vector<std::string> linie;
    std::size_t poczatek = 0;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        if (tekst[i] != '\r' && tekst[i] != '\n') continue;
        linie.emplace_back(tekst.substr(poczatek, i - poczatek));
        if (tekst[i] == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n') ++i;
        poczatek = i + 1;
    }
    if (poczatek < tekst.size()) linie.emplace_back(tekst.substr(poczatek));
    return linie;
}

std::string ZlaczLinie(const std::vector<std::string>& linie) {
    std::string tekst;
    for (const std::string& l : linie) {
        tekst += l;
        tekst += "\r\n";
    }
    return tekst;
}

bool WczytajPlikHistorii(const QString& sciezka, QStringList& wpisy) {
    wpisy.clear();
    QFile plik(sciezka);
    if (!plik.exists() || !plik.open(QIODevice::ReadOnly)) return false;
    const QByteArray bajty = plik.readAll();
    if (plik.error() != QFileDevice::NoError) return false;
    for (const std::string& linia :
         PodzielNaLinie({bajty.constData(), static_cast<std::size_t>(bajty.size())}))
        wpisy.append(ZCp1250(linia));
    return true;
}

bool ZapiszPlikHistorii(const QString& sciezka, const QStringList& wpisy) {
    // A file that may not be written stays as it is, as it would if it were
    // written in place.
    const QFileInfo info(sciezka);
    if (info.exists() && (!info.isFile() || !info.isWritable())) return false;
    std::vector<std::string> linie;
    linie.reserve(static_cast<std::size_t>(wpisy.size()));
    for (const QString& w : wpisy)
        linie.push_back(DoCp1250(w));
    const std::string tekst = ZlaczLinie(linie);
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly)) return false;
    const auto rozmiar = static_cast<qint64>(tekst.size());
    // A short write (a full disk) must not reach the rename: the flush and
    // the size on disk tell, as the commit alone does not always.
    if (plik.write(tekst.data(), rozmiar) != rozmiar || !plik.flush() || plik.size() != rozmiar) {
        plik.cancelWriting();
        plik.commit();
        return false;
    }
    return plik.commit();
}

void DodajDoHistorii(QComboBox* lista, const QString& tekst) {
    // Changing the list must not change the text being edited.
    const QString edytowany = lista->currentText();
    bool jest = false;
    for (int i = 0; i < lista->count() && !jest; ++i)
        jest = lista->itemText(i).compare(tekst, Qt::CaseInsensitive) == 0;
    if (!jest) lista->insertItem(0, tekst);
    while (lista->count() > kMaksHistorii)
        lista->removeItem(kMaksHistorii);
    if (lista->currentText() != edytowany) lista->setEditText(edytowany);
}

QStringList WpisyHistorii(const QComboBox* lista) {
    QStringList wpisy;
    for (int i = 0; i < lista->count(); ++i)
        wpisy.append(lista->itemText(i));
    return wpisy;
}

} // namespace plotnik
