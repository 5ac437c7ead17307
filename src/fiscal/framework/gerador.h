#pragma once

// TGerador (unit pcnGerador): the generic writer of every fiscal XML document, one element
// at a time, collecting alerts instead of raising, with the optional TXT record set.
//
// Values are QVariant. Decimal formats take Currency (exact), integers, double or text ("12.5",
// "12,5"); double values are read through their shortest round-trip decimal text, so 2.675 rounds to
// 2.68 as a person reads it. Date formats take TDateTime, QDateTime, QDate, QTime, a double in the
// Delphi day form, or an ISO / dd/MM/yyyy text.
//
// TXT mode keeps the record set as lines with an index of the group markers of each line, so that a
// field touches only the records of its group (a per-field re-split of the whole set would be
// quadratic); ArquivoFormatoTXT() gives the same text as before.

#include "fiscal/framework/tipocampo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Currency;
class Decimal;
class TDateTime;

// Alert messages of the writer.
inline const QString ERR_MSG_VAZIO = QStringLiteral("Nenhum valor informado");
inline const QString ERR_MSG_MENOR = QStringLiteral("Tamanho menor que o mínimo permitido");
inline const QString ERR_MSG_MAIOR = QStringLiteral("Tamanho maior que o máximo permitido");
inline const QString ERR_MSG_INVALIDO = QStringLiteral("Conteúdo inválido");

class TGeradorOpcoes {
public:
    QChar DecimalChar = QLatin1Char('.');
    bool SomenteValidar = false;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QString QuebraLinha;

    // Current indentation level (changed by the writer only).
    int NivelIdentacao() const { return FNivelIdentacao; }

    // Copies the options (the level included).
    void Assign(const TGeradorOpcoes &o) { *this = o; }

private:
    friend class TGerador;
    int FNivelIdentacao = 0;
};

class TGerador {
public:
    TGerador();
    ~TGerador();
    TGerador(const TGerador &) = delete;
    TGerador &operator=(const TGerador &) = delete;

    // --- properties ---
    const QString &ArquivoFormatoXML() const { return FArquivoFormatoXML; }
    // An empty text starts a new document in a buffer the size of the last one.
    void SetArquivoFormatoXML(const QString &texto);
    QString ArquivoFormatoTXT() const;
    void SetArquivoFormatoTXT(const QString &texto);
    const QString &IDNivel() const { return FIDNivel; }
    QStringList &ListaDeAlertas() { return FListaDeAlertas; }
    const QStringList &ListaDeAlertas() const { return FListaDeAlertas; }
    const QStringList &LayoutArquivoTXT() const { return FLayoutArquivoTXT; }
    void SetLayoutArquivoTXT(const QStringList &layout);
    TGeradorOpcoes &Opcoes() { return FOpcoes; }
    const TGeradorOpcoes &Opcoes() const { return FOpcoes; }
    const QString &Prefixo() const { return FPrefixo; }
    void SetPrefixo(const QString &p) { FPrefixo = p; }
    // Group path used in alerts, and the two ignore lists ("|item|item|").
    const QString &TagNivel() const { return FTagNivel; }
    const QString &IgnorarTagNivel() const { return FIgnorarTagNivel; }
    void SetIgnorarTagNivel(const QString &lista)
    {
        FIgnorarTagNivel = lista;
        FIgnorarNivelItens = itensDaLista(lista);
    }
    const QString &IgnorarTagIdentacao() const { return FIgnorarTagIdentacao; }
    void SetIgnorarTagIdentacao(const QString &lista)
    {
        FIgnorarTagIdentacao = lista;
        FIgnorarIdentacaoItens = itensDaLista(lista);
    }

    // --- operations ---
    void wGrupo(const QString &tag, const QString &id = QString(), bool identar = true);
    // The same with the level named by a Latin-1 literal (the document writers' tables).
    void wGrupo(const QString &tag, QLatin1String id, bool identar = true);
    void wCampo(TpcnTipoCampo tipo, const QString &id, const QString &tag, int min, int max, int ocorrencias,
                const QVariant &valor, const QString &descricao = QString(), bool parseTextoXML = true,
                const QString &atributo = QString());
    void wCampo(TpcnTipoCampo tipo, const QString &id, const QString &tag, int min, int max, int ocorrencias,
                const Currency &valor, const QString &descricao = QString(), bool parseTextoXML = true,
                const QString &atributo = QString());
    void wCampo(TpcnTipoCampo tipo, const QString &id, const QString &tag, int min, int max, int ocorrencias,
                const TDateTime &valor, const QString &descricao = QString(), bool parseTextoXML = true,
                const QString &atributo = QString());
    // The same fields named by Latin-1 literals (the document writers' tables), the description in UTF-8:
    // the same text and alerts as the forms above, with the value formatted straight from its type.
    void wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                const QString &valor, const char *descricao, bool parseTextoXML = true);
    void wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                qint64 valor, const char *descricao);
    void wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                const Currency &valor, const char *descricao);
    void wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                const Decimal &valor, const char *descricao);
    void wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                const TDateTime &valor, const char *descricao);
    void wCampoCNPJCPF(const QString &id1, const QString &id2, const QString &cnpjcpf, bool obrigatorio = true,
                       bool preencheZeros = true);
    void wCampoCNPJ(const QString &id, const QString &cnpj, int codPais, bool obrigatorio);
    void wCampoCPF(const QString &id, const QString &cpf, int codPais, bool obrigatorio);
    void wAlerta(const QString &id, const QString &tag, const QString &descricao, const QString &alerta);
    void wTexto(const QString &texto) { FArquivoFormatoXML += texto; }

    // The TXT level of the fields that follow. The group's records are written when wGrupo opens it,
    // or here the first time; returning to a group already written only selects its records again.
    void gtNivel(const QString &id);
    void gtCampo(const QString &tag, const QString &conteudo);
    void gtAjustarRegistros(const QString &id);

    // Saves the TXT records (fgTXT) or the XML as one text followed by CR LF, in Windows-1252.
    // Returns true; a file error raises Exception.
    bool SalvarArquivo(const QString &caminho, TpcnFormatoGravacao formato = fgXML);

    // The processed text of a value for a format (the table of formats), exposed for tests and for
    // the document writers that build texts themselves. `vazio` tells whether the value counts as empty
    // for the given occurrence; padding is not applied here.
    QString FormatarValor(TpcnTipoCampo tipo, const QVariant &valor, int ocorrencias, bool &vazio,
                          QStringList *alertasEsp = nullptr) const;

private:
    struct TxtLine {
        QString text;
        QString upper;       // ASCII upper case of text
        QString term;        // line terminator as it stands in the text ("\r", "\r\n", "\n" or "")
        QStringList markers; // every "<X>" of the line, X upper-cased
    };
    void gtNivel(const QString &id, bool abrindo);
    // The level of the fields that follow: FIDNivel upper-cased, shared with `id` when it already is.
    void definirNivel(const QString &id);
    void definirNivel(QLatin1String id);
    void gtNivelAberto(bool abrindo);
    // wGrupo once its level is set.
    void escreverGrupo(const QString &tag, bool identar);
    void txtIndexLine(int i);
    void txtUnindexLine(int i);
    void txtRebuildIndex();
    static QStringList markersOf(const QString &upperText);
    QString identacao() const;
    static QStringList itensDaLista(const QString &lista);
    bool ignorada(const QString &tag, const QStringList &itens) const;
    // The common tail of every wCampo: padding, alerts, the TXT field and the element.
    template <class Nome, class Descricao, class TextoValor>
    void emitir(TpcnTipoCampo tipo, Nome id, Nome tag, int min, int max, int ocorrencias,
                QString conteudo, bool vazio, const QStringList &esp, const Descricao &descricao,
                const TextoValor &textoValor, bool parseTextoXML, QStringView atributo);

    QString FArquivoFormatoXML;
    QString FIDNivel;
    QStringList FListaDeAlertas;
    QStringList FLayoutArquivoTXT;
    QVector<QStringList> FLayoutMarkers;       // per layout line
    QHash<QString, QVector<int>> FLayoutIndex; // marker -> layout lines
    TGeradorOpcoes FOpcoes;
    QString FPrefixo;
    QString FTagNivel;
    QString FIgnorarTagNivel;
    QString FIgnorarTagIdentacao;
    QStringList FIgnorarNivelItens;
    QStringList FIgnorarIdentacaoItens;

    QVector<TxtLine> FTxt;
    QHash<QString, QVector<int>> FTxtIndex; // marker -> record lines (ascending)
    int FTxtCrlf = 0;                       // lines [0, FTxtCrlf) end with CR LF
    QSet<QString> FTxtNiveisEscritos;       // levels whose records stand in the record set
};
