#pragma once

// TLeitor (unit pcnLeitor): reads fiscal XML group by group and field by field, turning each field
// into a value by the field formats of the writer.
//
// The document is read as XML: one linear pass indexes its elements (start and end tags matched by
// nesting, attribute values quoted, comments, processing instructions, CDATA and a DOCTYPE skipped),
// and groups, fields and attributes are found among those elements. So an end tag with blanks before
// its ">" ("</det >"), a ">" inside an attribute value, a comment or CDATA inside a field and nested
// elements of one name read as an XML parser reads them; the texts returned (groups, tcEsp fields)
// are cut from the document as written.
// Where an enveloped signature covers an element (the one its Reference's Id names), a group of that
// name is taken only among the covered elements, and a document whose signed element has a second
// element of the covered name beside it is refused (DURIvOReDedodadur).
//
// Deliberate differences from the old reader, all mended faults:
// - tcInt / tcInt64 read an optional sign and digits; any other content ("12.50", "1.250", "12a")
//   raises EConvertError instead of being read as its digits.
// - tcStr gives the field's character data: entities decoded once, CDATA sections as written,
//   comments and processing instructions left out.
// - rAtributo reads attributes of start tags only, so "Id" does not match the end of "xId" nor text.
// - CarregarArquivo decodes by the XML encoding rule (fiscal/framework/codificacaoxml.h).
// - Repeated groups (item 1, 2, 3 ...) continue from where the previous item ended, so reading n
//   items does not re-scan the n - 1 before each.

#include "fiscal/framework/tipocampo.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class Currency;

// Process-wide hook that may supply a field value before the built-in conversion (empty by default).
using TLeitorLerValorCampoHook =
    std::function<void(TpcnTipoCampo tipo, const QString &tag, const QString &conteudo, bool &tratado, QVariant &resultado)>;
void SetOnLeitorLerValorCampo(TLeitorLerValorCampoHook hook);

// A tag name of the reader as a view, widened on the stack (the names are short ASCII literals).
class NomeTag {
public:
    explicit NomeTag(const char *tag)
    {
        while (tag[n] && n < qsizetype(sizeof b / sizeof b[0]))
            b[n] = char16_t(static_cast<unsigned char>(tag[n])), ++n;
    }
    operator QStringView() const { return QStringView(b, n); }

private:
    char16_t b[48];
    qsizetype n = 0;
};

class TLeitor {
public:
    // A field tag whose text never changes while the program runs (a literal): the readings by such
    // a tag look its name up once per document and walk that name's elements from where the last
    // reading of the tag stopped (the same answers as the readings by QStringView).
    struct TagFixa {
        QStringView tag;
        operator QStringView() const { return tag; }
    };

    TLeitor();
    ~TLeitor();
    TLeitor(const TLeitor &) = delete;
    TLeitor &operator=(const TLeitor &) = delete;

    QString Arquivo() const;
    void SetArquivo(const QString &texto);

    // One element of a document's index, by its positions in the text (UTF-16 units): the '<' of
    // its start tag, the end of its name, just after the start tag, the '<' of its end tag and just
    // after it (the last three equal for an empty-element tag); its parent and the last element of
    // its subtree (indexes into the table, in document order).
    struct ElementoXml {
        qsizetype ini = 0;
        qsizetype nomeFim = 0;
        qsizetype fimAbre = 0;
        qsizetype iniFecha = 0;
        qsizetype fim = 0;
        int pai = -1;
        int ultimoDesc = -1;
        bool vazio = false;
        bool fechado = false;
        bool operator==(const ElementoXml &) const = default;
    };
    // SetArquivo over an element table another pass over the same well-formed text built (a
    // parser's), so the text is not scanned again; the table is taken.
    void SetArquivoIndexado(const QString &texto, QVector<ElementoXml> &&elementos);
    // The same with the number of each element's name as the pass knew it (equal names, equal numbers,
    // from 0 in order of first appearance): the names are then not hashed element by element. A
    // numbering that does not hold over the names is ignored.
    void SetArquivoIndexado(const QString &texto, QVector<ElementoXml> &&elementos,
                            std::vector<int> &&numerosDosNomes);
    // The table this reader's own pass builds of a text.
    static QVector<ElementoXml> IndiceDoTexto(const QString &texto);
    // An empty table for SetArquivoIndexado, with the room the thread's last document left.
    static QVector<ElementoXml> IndiceVazio();
    QString Grupo() const;
    void SetGrupo(const QString &texto);
    // SetGrupo(Arquivo()) without copying the text: the group is the whole document.
    void SetGrupoDocumento() { FGrupo = FRaiz; }
    bool FloatIsIntString = false;

    // A byte-order mark selects UTF-8 or UTF-16; else the declaration's encoding; else UTF-8 when the
    // bytes are valid UTF-8; else Windows-1252. Lines are rejoined with CR LF. File errors raise
    // Exception.
    bool CarregarArquivo(const QString &caminho);
    bool CarregarArquivo(QTextStream &stream);

    QString rExtrai(int nivel, const QString &tagInicio, const QString &tagFim = QString(), int item = 1);
    // rExtrai without copying the group's text: whether the group was found.
    bool rGrupo(int nivel, const QString &tagInicio, const QString &tagFim = QString(), int item = 1);
    bool rGrupo(int nivel, QStringView tagInicio, QStringView tagFim = {}, int item = 1);
    // This reader's document becomes the element that starts at `inicio` in `origem`'s text, read
    // over origem's element index (no copy, no second pass). False, and nothing changed, when no
    // closed element starts there.
    bool SetArquivoElemento(const TLeitor &origem, qsizetype inicio);
    // This reader's document becomes the part [inicio, fim) of origem's document (positions in
    // origem.Arquivo()) with the elements that start in it, read over origem's element index (no
    // copy, no second pass).
    void SetArquivoTrecho(const TLeitor &origem, qsizetype inicio, qsizetype fim);
    // Where the current group lies in Arquivo(): [inicio, fim). False when there is no group or it
    // is a text of its own (SetGrupo).
    bool TrechoDoGrupo(qsizetype &inicio, qsizetype &fim) const;
    // Dates come back as TDateTime (QVariant::fromValue), integers as int / qlonglong, decimals as
    // double, texts as QString.
    QVariant rCampo(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada = QString());
    QVariant rCampo(TpcnTipoCampo tipo, QStringView tag, QStringView tagParada = {});
    // rCampo(tcStr) and rCampo(tcInt) without the QVariant, a plain field read in place.
    QString rCampoTexto(QStringView tag, QStringView tagParada = {});
    int rCampoInteiro(QStringView tag, QStringView tagParada = {});
    // Exact readings of a decimal field: the number as Currency (rounded to 4 places, half away from
    // zero) and as its normalised decimal text ("-1234.56", "0" when empty or not a number).
    Currency rCampoCurrency(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada = QString());
    Currency rCampoCurrency(TpcnTipoCampo tipo, QStringView tag, QStringView tagParada = {});
    QString rCampoDecimalTexto(const QString &tag, const QString &tagParada = QString());
    QString rCampoDecimalTexto(QStringView tag, QStringView tagParada = {});
    QString rCampoCNPJCPF(const QString &tagParada = QString());
    // Views into the document where no copy is needed: the field's text as rCampoTexto reads it, and
    // its decimal text as rCampoDecimalTexto reads it, when that is the content as written (no hook
    // set, nothing to decode or normalise); false: read the field by those. The views live as long
    // as the document.
    bool rCampoTextoVista(QStringView tag, QStringView &v);
    bool rCampoDecimalVista(QStringView tag, QStringView &v);
    // rCampo(tcEsp, tag).toString() without the QVariant.
    QString rCampoBruto(QStringView tag);
    // The same readings by a fixed tag (no stop tag).
    QString rCampoTexto(TagFixa tag);
    int rCampoInteiro(TagFixa tag);
    Currency rCampoCurrency(TpcnTipoCampo tipo, TagFixa tag);
    bool rCampoTextoVista(TagFixa tag, QStringView &v);
    bool rCampoDecimalVista(TagFixa tag, QStringView &v);
    QString rCampoBruto(TagFixa tag);
    QString rAtributo(const QString &atributo, const QString &tag = QString());
    // Whether the current group holds an element of exactly this name (itself included).
    bool TemElemento(QStringView nome) const;
    // Whether any element of this reader's whole document has the name without regard to ASCII case
    // (false: a field of that name is absent from every group of it).
    bool TemNomeNoDocumento(QStringView nome) const;
    // Whether a field of this name could be found in some group named exactly `grupo` (an element of
    // that name and its subtree): an element of the name without regard to ASCII case inside one, or,
    // where names carry namespace prefixes, anywhere in the document.
    bool TemNomeEmGrupo(QStringView nome, QStringView grupo) const;
    // Whether a process hook (SetOnLeitorLerValorCampo) is set: it may give a value to a field the
    // document does not hold.
    static bool TemGancho();
    // Whether rGrupo could find a group of this end-tag name anywhere in the document: an element of
    // exactly that name, or any where names carry namespace prefixes.
    bool PodeTerGrupo(QStringView nome) const;
    // Whether both readers read over the same document (SetArquivoElemento, SetArquivoTrecho).
    bool MesmoDocumento(const TLeitor &outro) const { return FArquivo == outro.FArquivo; }
    // The elements of this reader's document that no group or field reading has found so far, none
    // of their descendants either: each outermost one as its path of local names ("NFe/infNFe/det/
    // imposto/IBSCBS"). An element named in `inteiros` that was found counts as read whole.
    QStringList ElementosNaoLidos(const QStringList &inteiros = {}) const;
    static int PosLast(const QString &subStr, const QString &texto);
    void GroupStore();
    void GroupRestore(bool remover);

    // The text of a level (0 = the whole document).
    QString Nivel(int nivel) const;

private:
    struct Doc;
    // A part of a document: its text [begin, end) and the elements that start in it [elo, ehi].
    struct View {
        std::shared_ptr<const Doc> doc;
        qsizetype begin = 0, end = 0;
        int elo = 0, ehi = -1;
        bool empty() const { return !doc || end <= begin; }
        QString text() const;
    };
    // a = b, the document's reference count left alone when a already holds it
    static void atribuir(View &a, const View &b)
    {
        if (a.doc != b.doc)
            a.doc = b.doc;
        a.begin = b.begin;
        a.end = b.end;
        a.elo = b.elo;
        a.ehi = b.ehi;
    }
    // No part: empty(), the document kept until the view is next assigned
    static void esvaziar(View &v)
    {
        v.begin = v.end = 0;
        v.elo = 0;
        v.ehi = -1;
    }
    static std::shared_ptr<const Doc> makeDoc(const QString &texto);
    static std::shared_ptr<const Doc> makeDoc(const QString &texto, QVector<ElementoXml> &&elementos,
                                              std::vector<int> *numeros);
    static View wholeView(const std::shared_ptr<const Doc> &doc);
    // The element of the field, -1 when absent or after the stop tag.
    int elementoCampo(QStringView tag, QStringView tagParada) const;
    int elementoCampo(TagFixa tag) const;
    QString conteudoCampo(QStringView tag, QStringView tagParada) const;
    // The field's content as a view when it needs no decoding (false: read it by conteudoCampo).
    bool conteudoSimples(QStringView tag, QStringView tagParada, QStringView &v) const;
    // The same for the field's element (-1: absent).
    QString conteudoDe(int el) const;
    bool simplesDe(int el, QStringView &v) const;
    int inteiroDe(int el, QStringView tag, QStringView tagParada);
    Currency currencyDe(int el, TpcnTipoCampo tipo) const;
    bool decimalDe(int el, QStringView &v) const;
    QString brutoDe(int el) const;

    // The fixed tags' places, by the tag's address: the document they were found in (by its serial
    // number), the name's elements and where the last reading stopped.
    struct CampoFixo {
        const QChar *chave = nullptr;
        qsizetype n = 0;
        quint64 serie = 0;
        const int *b = nullptr, *e = nullptr, *cursor = nullptr;
    };
    mutable std::vector<CampoFixo> FCamposFixos;

    std::shared_ptr<const Doc> FArquivo;
    View FRaiz; // the part of FArquivo that is this reader's document (all of it unless SetArquivoElemento)
    View FGrupo;
    QVector<View> FNivel; // 11 levels
    QVector<View> FGroup; // GroupStore stack

    // A tag kept by value: a short one (every name of the layouts) in place, with no allocation.
    class TagGuardada {
    public:
        operator QStringView() const { return n <= kCurta ? QStringView(curta, n) : QStringView(longa); }
        bool operator==(QStringView t) const { return QStringView(*this) == t; }
        void guardar(QStringView t)
        {
            n = t.size();
            if (n <= kCurta) {
                std::copy(t.utf16(), t.utf16() + n, curta);
                longa.clear();
            } else {
                longa = t.toString();
            }
        }

    private:
        static constexpr qsizetype kCurta = 40;
        char16_t curta[kCurta] = {};
        qsizetype n = 0;
        QString longa;
    };
    struct ItemCache {
        std::weak_ptr<const Doc> doc;
        int elo = 0, ehi = -1;
        TagGuardada tagFim;
        int item = 0;
        qsizetype posLista = 0; // where the search for `item` continues in the candidate list
        int depoisDe = -1;      // last element of the previous item's subtree
    };
    QVector<ItemCache> FItemCache; // per level
};
