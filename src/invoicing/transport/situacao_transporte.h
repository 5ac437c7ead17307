#pragma once
// A transport document's situation as the desks read it from its row: the authority's code
// (cstat), the cancelled and closed flags and which XML columns are filled. The status text is
// shown, never trusted: what a desk may do with a row follows from this situation alone (100/150
// authorised, 110/301/302 denied, 101/135/155 cancelled, 132 closed).
//
// One descriptor per document (CT-e, MDF-e) carries the table, its columns, the status texts the
// rows receive and the grid's colours, so one management desk and one status window serve both.

#include <QColor>
#include <QString>

namespace transportdesk {

enum class Documento { CTe, MDFe };

enum class Situacao { EmDigitacao, Gerado, Autorizado, Denegado, Cancelado, Encerrado, Inutilizado };

// What a row says of itself.
struct LinhaSituacao {
    QString status;
    int cstat = 0;
    QString cancelado;  // "S" once cancelled
    QString encerrado;  // "S" once closed (MDF-e)
    QString inutilizado;  // "S" once its number was voided (never sent)
    bool temGerado = false;
    bool temTransmitido = false;
};

Situacao LerSituacao(const LinhaSituacao& l);

// The colours of a grid row: background and text, bold.
struct CoresLinha {
    QColor fundo;
    QColor texto;
};
// A colour written as the old forms wrote it ($BBGGRR).
QColor CorBGR(unsigned bgr);

// The actions of the management desk a row allows.
struct Acoes {
    bool transmitir = false, imprimir = false, previsualizar = false, salvarPdf = false, cancelar = false, encerrar = false,
         exportar = false, email = false, inutilizar = false;
};

struct Descritor {
    Documento documento;
    int modelo;               // 57, 58
    const char* tabela;       // "cte", "mdfe"
    const char* colunaChave;  // "chave_cte"
    const char* colunaProtocolo;
    const char* colunaRecibo;
    const char* colunaProtocoloCancelamento;
    const char* sigla;        // "CT-e", "MDF-e"
    const char* statusAutorizado;  // "Autorizado o uso do CT-e"
    const char* statusCancelado;   // "CTe - Cancelado"
    const char* statusEncerrado;   // "MDFe - Encerrado" (empty for CT-e)
    const char* prefixoExportacao; // "CTe_", "MDNFE_"
    const char* sufixoArquivo;     // "-cte.xml", "-mdfe.xml"

    QString StatusAutorizado() const { return QString::fromUtf8(statusAutorizado); }
    QString StatusCancelado() const { return QString::fromUtf8(statusCancelado); }
    QString StatusEncerrado() const { return QString::fromUtf8(statusEncerrado); }
    QString Tabela() const { return QString::fromLatin1(tabela); }

    CoresLinha Cores(Situacao s) const;
    Acoes AcoesPermitidas(Situacao s) const;
    // The text a grid shows for the situation (the row's own status text where it has one).
    QString TextoSituacao(Situacao s, const QString& status) const;
};

const Descritor& DescritorCTe();
const Descritor& DescritorMDFe();
const Descritor& DescritorDe(Documento d);

inline const QString kStatusGerado = QStringLiteral("Gerado");
inline const QString kStatusEmDigitacao = QStringLiteral("Em Digitação");
inline const QString kStatusInutilizado = QStringLiteral("Número inutilizado");

}  // namespace transportdesk
