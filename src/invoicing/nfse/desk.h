#pragma once
// The service invoices' desk without its window: the invoices of an emission period or of a search,
// the buttons and colours of each status (tables of data), and the operations on an invoice's RPS
// document through the NFS-e component: transmission (a protocol stores it and "Autorizado"; a
// keyed service goes through the journal of diario_nfse.h and stores the NFS-e with its key),
// cancellation (the row marked "Cancelada" as the text-layout municipality's is), print, PDF and
// mail of the document with its PDF.

#include "fiscal/framework/linhaparametros.h"
#include "invoicing/nfse/componente.h"

#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class TDFeMail;

namespace nfse {

struct NotaServicoListada {
    int numero = 0;
    QDate emissao;
    qint64 codigoCliente = 0;
    QString cliente, natureza, status;
};

// The invoices emitted from `de` to `ate`, by number.
std::vector<NotaServicoListada> ListarNotasServico(QSqlDatabase db, const QDate& de, const QDate& ate);

// "Pesquisar Por:" "Número" (digits only) or "Cliente" (part of the name, any case); a blank value
// lists nothing. Throws on a number that is not one.
enum class PesquisaNFSe { Numero, Cliente };
std::vector<NotaServicoListada> BuscarNotasServico(QSqlDatabase db, PesquisaNFSe por, const QString& valor);

// "Cancelada" with status_rps '1'; false when there is no such invoice.
bool MarcarNotaServicoCancelada(QSqlDatabase db, int numero);
// The invoice is "Cancelada" already (its cancellation is not sent again).
bool NotaServicoCancelada(QSqlDatabase db, int numero);
// A transmission's protocol with "Autorizado"; false when there is no such invoice.
bool AtualizaSituacaoNota(QSqlDatabase db, int numero, const QString& protocolo);

// The desk's buttons by the focused invoice's status; nothing: they stay as they were.
enum BotaoNFSe : unsigned {
    bnEmitir = 1u << 0,      // "Emitir"
    bnTransmitir = 1u << 1,  // "Transmitir"
    bnImprimir = 1u << 2,    // "Imprimir RPS"
    bnPdf = 1u << 3,         // "Gerar PDF"
    bnEmail = 1u << 4,       // "Enviar Por E-Mail "
    bnCancelar = 1u << 5,    // "Cancelar NFSE"
};
struct EstadoBotoesNFSe {
    unsigned ligados = 0, conhecidos = 0;
    bool Ligado(BotaoNFSe b) const { return (ligados & b) != 0; }
};
std::optional<EstadoBotoesNFSe> BotoesDaNotaServico(const QString& status);

struct CoresNFSe {
    QColor fundo, texto;
    bool negrito = false;
};
// Nothing: the grid's own colours.
std::optional<CoresNFSe> CoresDaNotaServico(const QString& status);

// What an operation of the desk shows.
struct ResultadoNFSe {
    bool sucesso = false;
    QString mensagem;  // empty: nothing to show
    QString titulo;
};

// What the desk warns of when it opens, in order: a municipality served by the component without a
// certificate, no emitter municipality, no series; a row that cannot be read says so alone.
std::vector<ResultadoNFSe> AvisosAoAbrirNFSe(QSqlDatabase db, int estacao);

// What the desk needs of the station's row when it opens, from one reading: its component's
// configuration (empty when the row cannot be read) and the warnings above.
// No certificate for the service invoices, neither their own nor the company's: where to set one.
inline const QString kSemCertificadoNFSe = QStringLiteral(
    "Nenhum Certificado Configurado nos Parametros Gerais! Selecione o certificado da empresa (\"Certificado: Número de "
    "Série\") ou um só para os serviços (\"Certificado Digital (Serviços): Número de Série\") em Parâmetros Gerais.");

struct AberturaNFSe {
    ConfiguracaoNFSe configuracao;
    std::vector<ResultadoNFSe> avisos;
};
AberturaNFSe LerAberturaNFSe(QSqlDatabase db, int estacao);

// The invoice's RPS document file (the documents folder + nome_arquivo); empty when none.
QString ArquivoRpsDaNota(QSqlDatabase db, const TNFSeComponente& c, int numero);

// "Transmitir": the document sent with the invoice number as batch; a protocol authorises the row.
ResultadoNFSe TransmitirNotaServico(QSqlDatabase db, TNFSeComponente& c, int numero);
// "Cancelar NFSE" of a municipality served by the component: cancelled there, then the row marked.
ResultadoNFSe CancelarNotaServicoNaPrefeitura(QSqlDatabase db, TNFSeComponente& c, int numero);
// "Imprimir RPS" and "Gerar PDF".
ResultadoNFSe ImprimirNotaServico(QSqlDatabase db, TNFSeComponente& c, int numero);
ResultadoNFSe GerarPdfNotaServico(QSqlDatabase db, TNFSeComponente& c, int numero);

// The station's row of parametros_nota (its first store), where the mail account, subject and text are.
TLinhaParametros ParametrosEmailNFSe(QSqlDatabase db, int estacao);
// The taker's address for the mail prompt.
QString EmailDoTomador(QSqlDatabase db, int numero);
// "Enviar Por E-Mail ": the RPS document and its PDF to `para` through the mail component.
ResultadoNFSe EnviarNotaServicoPorEmail(QSqlDatabase db, TNFSeComponente& c, TDFeMail& mail, int numero, const QString& para,
                                        const QString& assunto, const QString& mensagem);

}  // namespace nfse
