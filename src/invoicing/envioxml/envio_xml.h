#pragma once
// The XML mailing of a period, headless: the NF-e, SAT and NFC-e lists of the three mailing forms,
// their sending (files written through the shell's file plan, one zip archive, the e-mail dispatch)
// and their exports to a folder. The forms bind fields over these routines; every question goes
// through the message-box host. The files go to the forms' own trees (the program folder's "Envio",
// `sat_log`, `NFCE_LOGS`), never over the NF-e component's document folders, which are only read
// for a note whose XML the database does not hold.

#include "invoicing/nfe/loja_nfe.h"
#include "platform/interlocutor.h"
#include "shell/principal/tarefas/xml_contador.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QSqlQuery;

namespace envioxml {

// Texts the forms show.
inline const QString kEmailInvalido = QStringLiteral("Favor insira um Email Válido");
inline const QString kNenhumaNota = QStringLiteral("Nenhuma nota Selecionada para Envio");
inline const QString kNenhumaNotaNFCe = QStringLiteral("Nenhuma nota selecionada, verifique!");
inline const QString kErroCompactacao = QStringLiteral("Erro na Compactação, alguns arquivos podem não estar no devido caminho!");
inline const QString kArquivosNaoEncontrados = QStringLiteral("Arquivos não Encontrados no destino, Favor verificar");
inline const QString kCanceladasNaoEncontradas =
    QStringLiteral("Arquivos de notas Canceladas não Encontrados no destino, Favor verificar");
inline const QString kContinuar = QStringLiteral("Continuar assim mesmo?");
inline const QString kErroZip = QStringLiteral("Erro ao Compactar Xmls, Verifique se os Xmls estão na pasta de armazenamento");
inline const QString kErroZipNFCe =
    QStringLiteral("Erro ao compactar xmls, verifique se os xmls estão na pasta de armazenamento.");
inline const QString kSatLogAusente = QStringLiteral("Verifique se o Caminho Sat Logs está configurado nos Parametros!");
inline const QString kProblemaEnvio = QStringLiteral("Ocorreu Algum Problema Durante o Envio dos E-mails!");
inline const QString kArquivosGerados = QStringLiteral("Arquivos Gerados com Sucesso");
inline const QString kInutilizadaSemConsulta = QStringLiteral("Impossível consultar NFCe inutilizadas.");

// What a form reads of the station's parameter row.
struct ParametrosEnvio {
    QString contadorEmail, assunto, mensagem, empresa, satLog, nfceLogs;
    bool alterarAssunto = false, alterarMensagem = false;
};
ParametrosEnvio LerParametrosEnvio(QSqlDatabase db);

// "ddMMyyyy" + "ate_" + "ddMMyyyy" (01122026ate_31122026).
QString TextoPeriodo(const QDate& de, const QDate& ate);

// The choice of a form: period, customer (0: every one) and status.
enum class StatusNotas { Todas, Transmitidas, Canceladas, Inutilizadas };
struct FiltroEnvio {
    QDate de, ate;
    int cliente = 0;
    StatusNotas status = StatusNotas::Transmitidas;
    nfedesk::LojaNFe loja;  // NF-e only
};

// A customer's name by code (empty when there is none).
QString NomeCliente(QSqlDatabase db, int codigo);

// The lists, run forward-only on `q` (the forms read every row; the sending walks them again).
// NF-e: numero, emissao, natureza, tipo_se, codigo_cliente, nome_cliente, status, cancela,
// nome_arquivo, arquivo_transmitido, arquivo_cancelado, anomes.
void ListaNFe(QSqlQuery& q, const FiltroEnvio& f);
// SAT: emissao, numero, codigo_cliente, nome_cliente, lancado, numero_cfe, n (numero_cfe, or the
// sale's number when unset or 0), tem_cfe ('S'/'N'), estacao, xml_transmitido, xml_cancelado. The
// status always by xml_cancelado, as the report reads it.
void ListaSAT(QSqlQuery& q, const FiltroEnvio& f);
// NFC-e: the shell's kind-3 rows for the customer and period (an open period when both dates are
// empty); the status filters in `FiltroEnvio::status` are applied by the callers (PassaStatusNFCe).
void ListaNFCe(QSqlQuery& q, const FiltroEnvio& f);
bool PassaStatusNFCe(StatusNotas s, const QString& statusLinha);

// The plans of the forms.
UFuncoesGerais::PlanoArquivosXml PlanoEnvioNFe(const QString& pastaPrograma);
UFuncoesGerais::PlanoArquivosXml PlanoExportacaoNFe();
UFuncoesGerais::PlanoArquivosXml PlanoEnvioSAT();
UFuncoesGerais::PlanoArquivosXml PlanoExportacaoSAT();
UFuncoesGerais::PlanoArquivosXml PlanoEnvioNFCe(StatusNotas s);

// Hands the attachments to the dispatch (EnviaEmail by default, the dialog as asked); true when it
// took them.
using Despachar = std::function<bool(const QString& destinatarios, const QString& assunto, const QString& mensagem,
                                     const QStringList& anexos, int cliente, bool dialogo)>;
Despachar DespachoPadrao(QSqlDatabase db);

struct ContextoEnvio {
    QSqlDatabase db;
    QString pastaPrograma;  // platform::dataDir()
    ParametrosEnvio parametros;
    Despachar despachar;
    QDateTime agora;  // the NFC-e report's file name (invalid: now)
    platform::Interlocutor* quem = &platform::caixas();  // who the refusals, notices and questions go to
};

// What a sending or export ended with, for the form and the tests.
struct ResultadoEnvio {
    bool enviado = false;  // handed to the dispatch
    QString arquivo;       // the archive (or the export folder)
    QString relatorio;     // the report PDF, where there is one
    QString recusa;        // the message that stopped it (already shown)
    QString foco;          // "destinatarios" when the recipients must be corrected
    QStringList ausentes;
};

// "Envio de Xml NFe por Email".
ResultadoEnvio EnviarXmlsNFe(const ContextoEnvio& c, const FiltroEnvio& f, const QString& destinatarios);
// "Exportar Xmls" of the NF-e form into `pasta`.
ResultadoEnvio ExportarXmlsNFe(const ContextoEnvio& c, const FiltroEnvio& f, const QString& pasta);
// "Envio de Xml SAT por Email": the report PDF, the files, the archive, both attached.
ResultadoEnvio EnviarXmlsSAT(const ContextoEnvio& c, const FiltroEnvio& f, const QString& destinatarios,
                             const QString& caption);
ResultadoEnvio ExportarXmlsSAT(const ContextoEnvio& c, const FiltroEnvio& f, const QString& pasta);
// The NFC-e form's routine: sending (`pastaExportacao` empty) or exporting the archive into that
// folder (no mail, no recipient needed).
ResultadoEnvio EnviarXmlsNFCe(const ContextoEnvio& c, const FiltroEnvio& f, const QString& destinatarios,
                              const QString& pastaExportacao);

// The transport documents' mailing ("Compactar e Enviar Xmls dos CTes / dos MDFe Por Email").
enum class DocumentoTransporte { CTe, MDFe };
inline const QString kNenhumCTe = QStringLiteral("Nenhum CTe Selecionado para Envio");
inline const QString kNenhumMDFe = QStringLiteral("Nenhum MDFe Selecionado para Envio");
inline const QString kErroZipTransporte = QStringLiteral("Erro ao Compactar Xmls, Verifique!");
// The list: numero, emissao, codigo_destinatario, nome_destinatario, status, cancelado,
// arquivo_transmitido, arquivo_cancelado, ordered by emissao. Authorised documents (closed manifests
// too) by their code, cancelled ones by their mark, never by the status text; a customer of a CT-e is
// any of its parties (an MDF-e names none: the customer is not applied).
void ListaTransporte(QSqlQuery& q, DocumentoTransporte d, const FiltroEnvio& f);

// The rows a form's list shows, each read whole; the NFC-e rows already through the status filter.
enum class ListaEnvio { NFe, SAT, NFCe, CTe, MDFe };
std::vector<QSqlRecord> LinhasEnvio(QSqlDatabase db, ListaEnvio tipo, const FiltroEnvio& f);
// The files: "CTe/Transmitidos/<P>/CTe-<numero>.xml", "CTe/Cancelados/<P>/CTeCancelado-<numero>.xml";
// the MDF-e's under "MDFe/..." with "MDFe-" and "MDFeCancelado-".
UFuncoesGerais::PlanoArquivosXml PlanoEnvioTransporte(DocumentoTransporte d);
// "Envio de Xml CTe por Email" / "... MDFe ...": the archive "ArquivosCTe_De_<P>.zip" (resp.
// "ArquivosMDFe_De_") under the program folder holds exactly the files of the rows listed.
ResultadoEnvio EnviarXmlsTransporte(const ContextoEnvio& c, DocumentoTransporte d, const FiltroEnvio& f,
                                    const QString& destinatarios);

// The reports: the SAT sales of the period (not cancelled, np 'S') and the NFC-e report of the
// period, each written as PDF to `arquivo`; false with the reason.
bool RelatorioVendasSATPdf(QSqlDatabase db, const QDate& de, const QDate& ate, const QString& empresa,
                           const QString& caption, const QString& arquivo, QString* erro);
bool RelatorioNFCePdf(QSqlDatabase db, const FiltroEnvio& f, const QString& empresa, const QString& arquivo,
                      QString* erro);
// The NFC-e report's declaration (class "TFrmEnviaXmlsNFCe.Relatorio"), for the preview of
// "&Imprimir Relatório".
void RegistrarRelatorioNFCe();

}  // namespace envioxml
