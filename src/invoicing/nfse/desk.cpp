/*
 * Carries out what the clerk does with service invoices: listing, searching, transmitting,
 * cancelling, printing, making the PDF and mailing. An action on one invoice first loads its
 * document alone into the component, then acts, and turns an exception into a ResultadoNFSe with a
 * text to show. Transmission and cancellation split in two: a keyed provider goes through
 * TransmitirPorChave or CancelarPorChave, any other through the component's batch calls, after
 * which the row is updated here. The status text in notaservico ties the parts together, since the
 * updates write it and the buttons and colours are chosen from it.
 */
#include "invoicing/nfse/desk.h"

#include "fiscal/framework/component/dfemail.h"
#include "invoicing/nfse/diario_nfse.h"
#include "invoicing/nfse/edicao.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nfse {

namespace {

// lerListaNFSe reads these columns by position, so a change in their order must be made there and
// in ListarNotasServico's own SELECT too. The closing space separates the table name from the
// WHERE appended to it.
const QString kColunasListaNFSe =
    QStringLiteral("SELECT numero, emissao, codigo_cliente, nome_cliente, natureza_operacao, status FROM notaservico ");

std::vector<NotaServicoListada> lerListaNFSe(QSqlQuery& q)
{
    std::vector<NotaServicoListada> r;
    // The query must already have run; zero rows give an empty list.
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toLongLong(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString()});
    return r;
}

QString mensagemNFSe(const std::exception& e) { return QString::fromUtf8(e.what()); }

// What the clerk checks of an invoice whose service's answer may not stand recorded: the answer is
// kept in the desk's journal, and the next send or cancellation records it without sending again.
funcoes::Incerteza IncertezaNFSe(int numero, const QString& gravando, const QString& repetir)
{
    // Only `gravando` carries a %1, filled with the invoice's number; `repetir` goes in as it is.
    return {gravando.arg(numero), QStringLiteral("a nota foi atualizada"), QStringLiteral("a situação da nota na lista"), repetir,
            QStringLiteral("A prefeitura já respondeu: a resposta está guardada e a próxima tentativa a grava sem enviá-la de "
                           "novo.")};
}

// Declared ahead because TransmitirNaChave needs it before its definition.
void carregarNFSe(QSqlDatabase db, TNFSeComponente& c, int numero);

// "Transmitir" through a keyed service: authorised, the row says so and the invoice is printed with
// its NFS-e; a refusal or a lost answer is told after the desk's words.
ResultadoNFSe TransmitirNaChave(QSqlDatabase db, TNFSeComponente& c, ProvedorNFSeChave& p, int numero)
{
    ResultadoNFSe r;
    const ResultadoChaveNFSe k = TransmitirPorChave(db, c, p, numero);
    // A refusal comes back as a value, not as an exception. Nothing has been printed yet, and the
    // result goes back without a title.
    if (!k.sucesso) {
        r.mensagem = QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ") + k.mensagem;
        return r;
    }
    r.sucesso = true;
    r.mensagem = QStringLiteral("Nota Fiscal Transmitida com Sucesso");
    r.titulo = QStringLiteral("Sucesso");
    try {
        // The document was loaded before the authorisation, when the row had no key yet. Loading
        // it again picks up the number and the key, which the print then shows.
        carregarNFSe(db, c, numero);
        c.Imprimir();
    } catch (const std::exception& e) {
        // The authorisation stands whatever happens to the paper: a failed reload or print only
        // adds a line, and sucesso stays true.
        r.mensagem += QStringLiteral("\nO RPS não pôde ser impresso: ") + mensagemNFSe(e);
    }
    return r;
}

// The focused invoice's document alone in the component's list.
void carregarNFSe(QSqlDatabase db, TNFSeComponente& c, int numero)
{
    // The component prints and cancels the first document and sends the whole list, so one left
    // over from an earlier action would be taken instead of this one or along with it.
    c.Clear();
    const QString arquivo = ArquivoRpsDaNota(db, c, numero);
    if (arquivo.isEmpty()) throw ::Exception(QStringLiteral("A nota %1 não tem documento RPS gerado.").arg(numero));
    c.LoadFromFile(arquivo);
    // An authorised invoice prints and mails with its NFS-e.
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT coalesce(protocolo_nfse, ''), coalesce(chave_nfse, '') FROM notaservico WHERE numero = :pNum"),
                     {{QStringLiteral(":pNum"), numero}});
    // The key decides, not the protocol: an invoice sent in a batch has a protocol but no key, and
    // its document is left without NFS-e data. Index 0 exists, because LoadFromFile has just added
    // the only entry or thrown.
    if (q.next() && !q.value(1).toString().trimmed().isEmpty())
        c.DefinirNFSe(0, q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
}

}  // namespace

// Both end dates are included. The columns come in the order lerListaNFSe expects.
std::vector<NotaServicoListada> ListarNotasServico(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT numero, emissao, codigo_cliente, nome_cliente, natureza_operacao, status FROM "
                                    "notaservico WHERE emissao BETWEEN :pDe AND :pAte ORDER BY numero"),
                     {{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}});
    return lerListaNFSe(q);
}

std::vector<NotaServicoListada> BuscarNotasServico(QSqlDatabase db, PesquisaNFSe por, const QString& valor)
{
    const QString v = valor.trimmed();
    // Blank text runs no query; as a name it would become %% and match every named client.
    if (v.isEmpty()) return {};
    QSqlQuery q(db);
    if (por == PesquisaNFSe::Cliente) {
        // Finds the text anywhere in the name, ignoring case: "ana" matches "Mariana". A % or _
        // typed by the user works as a LIKE wildcard.
        funcoes::Executa(q, kColunasListaNFSe + QStringLiteral("WHERE upper(nome_cliente) LIKE upper(:pNome) ORDER BY numero"),
                         {{QStringLiteral(":pNome"), QStringLiteral("%") + v + QStringLiteral("%")}});
    } else {
        bool ok = false;
        const int n = v.toInt(&ok);
        // This exception goes out to the caller; the searches do not wrap failures in a result as
        // the actions do.
        if (!ok) throw ::Exception(QStringLiteral("'%1' não é um número válido.").arg(v));
        funcoes::Executa(q, kColunasListaNFSe + QStringLiteral("WHERE numero = :pNumero ORDER BY numero"), {{QStringLiteral(":pNumero"), n}});
    }
    return lerListaNFSe(q);
}

// RETURNING yields a row only when the update hit one, so false means that no invoice has this
// number.
bool MarcarNotaServicoCancelada(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE notaservico SET status_rps = '1', status = 'Cancelada' WHERE numero = :pNum "
                                    "RETURNING numero"),
                     {{QStringLiteral(":pNum"), numero}});
    return q.next();
}

bool NotaServicoCancelada(QSqlDatabase db, int numero)
{
    // Compares with the very text MarcarNotaServicoCancelada writes; coalesce makes a null status
    // count as not cancelled.
    return funcoes::ValorSQL(QStringLiteral("SELECT trim(coalesce(status, '')) = 'Cancelada' FROM notaservico WHERE numero = :pNum"),
                             {{QStringLiteral(":pNum"), numero}}, db)
        .toBool();
}

// Stores at most the first 15 characters of the protocol. A filled protocolo_nfse is also what
// makes TransmitirNotaServico refuse to send the invoice again. The result is false when no row
// has the number.
bool AtualizaSituacaoNota(QSqlDatabase db, int numero, const QString& protocolo)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE notaservico SET protocolo_nfse = :pProt, status = 'Autorizado' WHERE numero = :pNum "
                                    "RETURNING numero"),
                     {{QStringLiteral(":pProt"), protocolo.left(15)}, {QStringLiteral(":pNum"), numero}});
    return q.next();
}

// Gives two masks: the buttons to light and the whole set the rule speaks for. "Gerado" lights
// bnEmitir and bnTransmitir out of the six, so the remaining four are known to be off. A status
// outside the table, such as "Cancelada", gives no value rather than an empty mask.
std::optional<EstadoBotoesNFSe> BotoesDaNotaServico(const QString& status)
{
    static const unsigned todos = bnEmitir | bnTransmitir | bnImprimir | bnPdf | bnEmail | bnCancelar;
    static const struct {
        const char* status;
        unsigned ligados;
    } tabela[] = {
        {"Gerado", bnEmitir | bnTransmitir},
        {"Autorizado", bnEmitir | bnImprimir | bnPdf | bnEmail | bnCancelar},
    };
    for (const auto& t : tabela)
        if (status.trimmed() == QLatin1String(t.status)) return EstadoBotoesNFSe{t.ligados, todos};
    return std::nullopt;
}

// The match is exact apart from surrounding blanks, capitals included; other statuses give no
// colours.
std::optional<CoresNFSe> CoresDaNotaServico(const QString& status)
{
    static const struct {
        const char* status;
        QColor fundo;
    } tabela[] = {{"Gerada", QColor(192, 220, 192)}, {"Cancelada", QColor(255, 0, 0)}};
    for (const auto& t : tabela)
        if (status.trimmed() == QLatin1String(t.status)) return CoresNFSe{t.fundo, QColor(Qt::black), true};
    return std::nullopt;
}

// Answers with a path without looking at the disk; a blank nome_arquivo gives an empty string,
// which carregarNFSe reports as a missing document.
QString ArquivoRpsDaNota(QSqlDatabase db, const TNFSeComponente& c, int numero)
{
    const QString nome =
        funcoes::ValorSQL(QStringLiteral("SELECT nome_arquivo FROM notaservico WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}}, db)
            .toString();
    return c.ArquivoDaNota(nome);
}

std::vector<ResultadoNFSe> AvisosAoAbrirNFSe(QSqlDatabase db, int estacao) { return LerAberturaNFSe(db, estacao).avisos; }

// One read of the station's row serves both the configuration and the warnings, so the two cannot
// disagree. The checks are independent and several warnings may come at once. With no row, the
// city and the series are both reported and the configuration keeps its defaults.
AberturaNFSe LerAberturaNFSe(QSqlDatabase db, int estacao)
{
    const QString verificar = QStringLiteral("verificar!");
    AberturaNFSe abertura;
    abertura.configuracao.estacao = estacao;
    std::vector<ResultadoNFSe>& avisos = abertura.avisos;
    try {
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :wE ORDER BY loja LIMIT 1"),
                         {{QStringLiteral(":wE"), estacao}});
        const bool temLinha = q.next();
        // The record has its columns even when the query found no row, so temLinha must be asked
        // separately.
        const QSqlRecord rec = q.record();
        if (temLinha) abertura.configuracao = ConfiguracaoNFSeDaLinha(rec, estacao);
        auto valor = [&](const char* nome) -> QVariant {
            const int i = rec.indexOf(QString::fromLatin1(nome));
            // a null NUMERIC would read as "0"
            return temLinha && i >= 0 && !q.isNull(i) ? q.value(i) : QVariant();
        };
        const QString cidade = valor("emitente_cod_cidade").toString().trimmed();
        // Looks at the configuration rather than the raw column, so a company certificate taken as
        // the fallback counts as present. The city that MunicipioArquivoTexto() names is spared
        // this warning.
        if (cidade != MunicipioArquivoTexto() && abertura.configuracao.numeroSerieCertificado.isEmpty())
            avisos.push_back({false, kSemCertificadoNFSe, verificar});
        if (cidade.isEmpty())
            avisos.push_back({false, QStringLiteral("Código do imunicipio do Emitente não informado nos Parametros Gerais!"), verificar});
        // A blank series is as unconfigured as a null one: the entry could not number an invoice.
        const QVariant serie = valor("nfse_serie_padrao");
        if (serie.isNull() || serie.toString().trimmed().isEmpty())
            avisos.push_back({false, QStringLiteral("Você precisa Configurar A Série Das notas do Seu município nos Parametros Gerais"),
                              QString()});
    } catch (const std::exception&) {
        // An error midway may leave part of the answers behind. The configuration goes back to its
        // defaults with the station, and assign replaces the warnings gathered so far with this
        // single one.
        abertura.configuracao = ConfiguracaoNFSe();
        abertura.configuracao.estacao = estacao;
        avisos.assign(1, {false, QStringLiteral("Não Foi Possivel Ler todos os Dados do Emitente favor verificarinos Parametros"),
                          QStringLiteral("ERRO!")});
    }
    return abertura;
}

// The invoice is loaded first, then either the keyed path takes over or the batch path checks the
// stored protocol, sends, and records. Exceptions from both paths end in the outer catch, so the
// caller gets a result, not a throw.
ResultadoNFSe TransmitirNotaServico(QSqlDatabase db, TNFSeComponente& c, int numero)
{
    ResultadoNFSe r;
    try {
        carregarNFSe(db, c, numero);
        // Leaves before the protocol check below, which belongs to batches only.
        if (ProvedorNFSeChave* p = c.ProvedorPorChave()) return TransmitirNaChave(db, c, *p, numero);
        // The municipality numbers a batch it receives: one the invoice already has a protocol of
        // (from another station's desk, or this one's list not read again) is not sent twice.
        const QString protocolo = funcoes::ValorSQL(QStringLiteral("SELECT coalesce(protocolo_nfse, '') FROM notaservico WHERE numero = :pNum"),
                                                    {{QStringLiteral(":pNum"), numero}}, db)
                                      .toString()
                                      .trimmed();
        if (!protocolo.isEmpty())
            throw ::Exception(QStringLiteral("A nota %1 já foi transmitida (protocolo %2).").arg(numero).arg(protocolo));
        QString erroImpressao;
        try {
            // The invoice's own number serves as the batch number.
            c.Enviar(numero, true);
        } catch (const std::exception& e) {
            // Authorised, then the print failed: the protocol is stored all the same.
            if (c.Protocolo().isEmpty()) throw;
            erroImpressao = mensagemNFSe(e);
        }
        // An answer without a protocol and without an exception changes no row and returns neither
        // success nor text.
        if (c.Protocolo().isEmpty()) return r;
        // Recorded before success is declared: if the update throws, the outer catch words the
        // message and sucesso stays false.
        AtualizaSituacaoNota(db, numero, c.Protocolo());
        r.sucesso = true;
        r.mensagem = QStringLiteral("Nota Fiscal Transmitida com Sucesso");
        if (!erroImpressao.isEmpty()) r.mensagem += QStringLiteral("\nO RPS não pôde ser impresso: ") + erroImpressao;
        r.titulo = QStringLiteral("Sucesso");
    } catch (const std::exception& e) {
        // an authorisation whose recording may stand is never told as the transmission's failure
        r.mensagem = funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ") + mensagemNFSe(e),
            IncertezaNFSe(numero, QStringLiteral("a NFS-e da nota nº %1 era gravada"), QStringLiteral("transmitir de novo")));
    }
    return r;
}

namespace {

// The invoice loaded into the component, then `acao`: success with `mensagem`, or the failure's text.
template <class Acao>
ResultadoNFSe NaNotaCarregada(QSqlDatabase db, TNFSeComponente& c, int numero, Acao acao, const QString& mensagem = QString())
{
    ResultadoNFSe r;
    try {
        carregarNFSe(db, c, numero);
        // The action has no return value to report with: it must throw to signal a failure,
        // otherwise the result is a success.
        acao();
        r.sucesso = true;
        r.mensagem = mensagem;
    } catch (const std::exception& e) {
        r.mensagem = mensagemNFSe(e);
    }
    return r;
}

}  // namespace

ResultadoNFSe CancelarNotaServicoNaPrefeitura(QSqlDatabase db, TNFSeComponente& c, int numero)
{
    return NaNotaCarregada(
        db, c, numero,
        [&] {
            if (ProvedorNFSeChave* p = c.ProvedorPorChave()) {
                ResultadoChaveNFSe k;
                try {
                    // The keyed path does its own recording, so the row is not marked here.
                    k = CancelarPorChave(db, c, *p, numero, QStringLiteral("1"));
                } catch (const std::exception& e) {
                    // Only a failure whose recording may have gone through gets the special
                    // wording; any other goes on unchanged to NaNotaCarregada.
                    if (!funcoes::DesfechoIncerto(e)) throw;
                    throw ::Exception(funcoes::MensagemFalhaGravacao(
                        e, {},
                        IncertezaNFSe(numero, QStringLiteral("o cancelamento da NFS-e da nota nº %1 era gravado"),
                                      QStringLiteral("cancelar de novo"))));
                }
                // A refusal is returned as a value and must become an exception, or
                // NaNotaCarregada would announce a cancellation.
                if (!k.sucesso) throw ::Exception(k.mensagem);
                return;
            }
            // Asked before the municipality is called, so a second cancellation of the same
            // invoice stops here without a request.
            if (NotaServicoCancelada(db, numero)) throw ::Exception(QStringLiteral("A nota %1 já está cancelada.").arg(numero));
            // A throw here skips the update that follows, so the row keeps its status when the
            // municipality does not cancel.
            c.CancelarNFSe(QStringLiteral("1"));
            // Cancelled at the municipality: the row says so too.
            MarcarNotaServicoCancelada(db, numero);
        },
        QStringLiteral("Nota Cancelada com Sucesso!"));
}

// On success the result carries no text.
ResultadoNFSe ImprimirNotaServico(QSqlDatabase db, TNFSeComponente& c, int numero)
{
    return NaNotaCarregada(db, c, numero, [&] { c.Imprimir(); });
}

ResultadoNFSe GerarPdfNotaServico(QSqlDatabase db, TNFSeComponente& c, int numero)
{
    ResultadoNFSe r;
    try {
        carregarNFSe(db, c, numero);
        c.ImprimirPDF();
        r.sucesso = true;
        r.mensagem = QStringLiteral("PDF GErado Com Sucesso");
    } catch (const std::exception& e) {
        // The clerk sees one fixed sentence whatever went wrong; the actual cause is found only in
        // the program's log.
        qWarning("PDF da nota de serviço %d: %s", numero, e.what());
        r.mensagem = QStringLiteral("Não Foi Possivel Gerar o PDF, verifique e tente  novamente!");
    }
    return r;
}

// Copies the station's whole row under the columns' own names, so a new column in parametros_nota
// reaches the mail settings without a change here. With no row the result is empty.
TLinhaParametros ParametrosEmailNFSe(QSqlDatabase db, int estacao)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :pEst ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":pEst"), estacao}});
    TLinhaParametros linha;
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) linha.Definir(rec.fieldName(i), rec.value(i));
    }
    return linha;
}

// Reads the address from the client's present registration through codigo_cliente, so a correction
// there also serves invoices issued earlier.
QString EmailDoTomador(QSqlDatabase db, int numero)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT c.email FROM clientes c JOIN notaservico n ON n.codigo_cliente = c.codigo "
                                            "WHERE n.numero = :pNum"),
                             {{QStringLiteral(":pNum"), numero}}, db)
        .toString()
        .trimmed();
}

ResultadoNFSe EnviarNotaServicoPorEmail(QSqlDatabase db, TNFSeComponente& c, TDFeMail& mail, int numero, const QString& para,
                                        const QString& assunto, const QString& mensagem)
{
    ResultadoNFSe r;
    // Without a recipient nothing is loaded or sent, and the result is a failure with no text.
    if (para.trimmed().isEmpty()) return r;
    try {
        carregarNFSe(db, c, numero);
        // The PDF is made again for each mail from the document just loaded, so it agrees with the
        // XML attached below.
        const QString pdf = c.ImprimirPDF();
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly)) throw ::Exception(QStringLiteral("Não foi possível ler o PDF \"%1\".").arg(pdf));
        const QByteArray bytesPdf = f.readAll();
        // The mail object belongs to the caller and may have served another invoice; recipients,
        // text and attachments are set from the start.
        mail.Clear();
        mail.AddAddress(para.trimmed());
        mail.SetSubject(assunto);
        // The same text fills both body arguments.
        mail.SetBody(mensagem, mensagem);
        mail.ClearAttachments();
        mail.AddAttachment(c.Item(0).xml, QFileInfo(c.Item(0).nomeArq).fileName());
        const QString nfse = ArquivoNFSeDaChave(c.Configuracoes(), c.Item(0).dados.chaveNFSe);
        // The NFS-e file is optional: with no file name, or when it cannot be opened, the mail
        // leaves with the RPS document and the PDF alone.
        if (QFile x(nfse); !nfse.isEmpty() && x.open(QIODevice::ReadOnly)) mail.AddAttachment(x.readAll(), QFileInfo(nfse).fileName());
        mail.AddAttachment(bytesPdf, QFileInfo(pdf).fileName());
        mail.Send();
        // Set only after Send has returned, so an exception while sending leaves it false.
        r.sucesso = true;
        r.mensagem = QStringLiteral("E-mail enviado com sucesso!");
    } catch (const std::exception& e) {
        r.mensagem = QStringLiteral("Não foi possível enviar o e-mail: ") + mensagemNFSe(e);
    }
    return r;
}

}  // namespace nfse
