#pragma once

// TLeitor (unit pcnLeitor): reads fiscal XML on its text, group by group and field by
// field, turning each field into a value by the field formats of the writer.
//
// Deliberate differences from the old reader, all mended faults:
// - Comments, processing instructions (the XML declaration included) and the inside of CDATA sections
//   are markup-free for every search: a tag inside them is never taken. The texts returned (groups,
//   field contents) are cut from the document as written.
// - tcInt / tcInt64 read an optional sign and digits; any other content ("12.50", "1.250", "12a")
//   raises EConvertError instead of being read as its digits.
// - An element with attributes is found by its start tag ("<tag " form) and its content starts after
//   the end of that start tag; a self-closing element reads as empty.
// - rAtributo finds a name only where an attribute can start (after a blank, a quote or a tag), so
//   "Id" does not match the end of "xId".
// - Groups and fields are cut by offsets into one copy of the document with one cached upper-case
//   copy, and repeated groups (item 1, 2, 3 ...) continue from where the previous item ended, so
//   reading n items no longer re-scans the n - 1 before each.

#include "fiscal/framework/tipocampo.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class Currency;

// Process-wide hook that may supply a field value before the built-in conversion (empty by default).
using TLeitorLerValorCampoHook =
    std::function<void(TpcnTipoCampo tipo, const QString &tag, const QString &conteudo, bool &tratado, QVariant &resultado)>;
void SetOnLeitorLerValorCampo(TLeitorLerValorCampoHook hook);

class TLeitor {
public:
    TLeitor();
    ~TLeitor();
    TLeitor(const TLeitor &) = delete;
    TLeitor &operator=(const TLeitor &) = delete;

    QString Arquivo() const;
    void SetArquivo(const QString &texto);
    QString Grupo() const;
    void SetGrupo(const QString &texto);
    bool FloatIsIntString = false;

    // A byte-order mark selects UTF-8 or UTF-16; without one the bytes are read as Windows-1252, UTF-8
    // included (a UTF-8 file without a mark is not decoded as UTF-8). Lines are rejoined with
    // CR LF. File errors raise Exception.
    bool CarregarArquivo(const QString &caminho);
    bool CarregarArquivo(QTextStream &stream);

    QString rExtrai(int nivel, const QString &tagInicio, const QString &tagFim = QString(), int item = 1);
    // Dates come back as TDateTime (QVariant::fromValue), integers as int / qlonglong, decimals as
    // double, texts as QString.
    QVariant rCampo(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada = QString());
    // Exact readings of a decimal field: the number as Currency (rounded to 4 places, half away from
    // zero) and as its normalised decimal text ("-1234.56", "0" when empty or not a number).
    Currency rCampoCurrency(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada = QString());
    QString rCampoDecimalTexto(const QString &tag, const QString &tagParada = QString());
    QString rCampoCNPJCPF(const QString &tagParada = QString());
    QString rAtributo(const QString &atributo, const QString &tag = QString());
    static int PosLast(const QString &subStr, const QString &texto);
    void GroupStore();
    void GroupRestore(bool remover);

    // The text of a level (0 = the whole document).
    QString Nivel(int nivel) const;

private:
    struct Doc;
    struct View {
        std::shared_ptr<const Doc> doc;
        qsizetype begin = 0, end = 0;
        bool empty() const { return !doc || end <= begin; }
        QString text() const;
    };
    static std::shared_ptr<const Doc> makeDoc(const QString &texto);
    QString conteudoCampo(const QString &tag, const QString &tagParada) const;

    std::shared_ptr<const Doc> FArquivo;
    View FGrupo;
    QVector<View> FNivel; // 11 levels
    QVector<View> FGroup; // GroupStore stack

    struct ItemCache {
        std::weak_ptr<const Doc> doc;
        qsizetype begin = 0, end = 0;
        QString tagFim;
        int item = 0;
        qsizetype corte = 0; // offset where the search for `item` starts
    };
    QVector<ItemCache> FItemCache; // per level
};
