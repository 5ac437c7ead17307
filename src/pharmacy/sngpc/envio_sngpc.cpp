/*
 * Sends a period's movements or the initial inventory to the agency and records in
 * log_transmissao_sngpc what it accepted. Both sendings take the store's lock, settle the days,
 * build and save the message, hand it to `transmitir`, and write the log row only if the answer
 * reports success. That log is also the input of the next sending: its last row gives the proposed
 * period, and its earlier rows decide which periods are refused. An error before transmission is
 * thrown, a failed transmission comes back in ResultadoEnvio, and a failed recording after
 * acceptance becomes ERecusaEnvio.
 */
#include "pharmacy/sngpc/envio_sngpc.h"

#include "pharmacy/sngpc/mensagem_sngpc.h"
#include "platform/segredos.h"
#include "shell/funcoes_sql.h"

#include <QFile>
#include <QSqlQuery>

#include <functional>

namespace farmacia::sngpc {

// Stored in the `hash` column of the opening's row and compared for equality below, so changing
// this text would stop rows already written from being recognised.
const QString kAberturaInventario = QStringLiteral("INVENTARIO ABERTO PARA LANÇAMENTOS");

namespace {

const QString kEnviado = QStringLiteral("Arquivo Enviado com sucesso.");
// Serves both as the last line of `registro` and as `aviso`, when the service answered without
// accepting the file.
const QString kNaoEnviado = QStringLiteral("ATENÇÃO!! Arquivo  NÃO foi Enviado, verifique.");

// The end of every sending: the user checked, the file sent, the answer told.
void transmitir(ClienteSNGPC& cliente, const Emitente& emitente, ResultadoEnvio& r, const QString& hashMostrado)
{
    const QString senha = platform::Segredos::revelar(emitente.senha);
    // The zip is read whole before the first call to the service, so an unreadable file stops the
    // sending before anything goes out.
    const QByteArray bytes = [&] {
        QFile f(r.arquivoZip);
        if (!f.open(QIODevice::ReadOnly)) throw EServicoSNGPC(QStringLiteral("Não foi possível ler ") + r.arquivoZip);
        return f.readAll();
    }();
    // The answer to the user check is only shown. Whether the sending succeeded is decided by the
    // answer to the file alone, though an exception here does prevent the file from being sent.
    r.registro << QStringLiteral("Usuário e Senha: ") + cliente.ValidarUsuario(emitente.usuario, senha);
    r.registro << QStringLiteral("Hash do arquivo: ") + hashMostrado;
    // The service receives `r.hash`, the same value the log row stores; `hashMostrado` is for
    // display and may differ in letter case.
    r.resposta = cliente.EnviaArquivoSNGPC(emitente.usuario, senha, bytes, r.hash);
    r.registro << QString() << r.resposta << QString();
    r.enviado = RecebidoComSucesso(r.resposta);
    r.registro << (r.enviado ? kEnviado : kNaoEnviado);
    if (!r.enviado) r.aviso = kNaoEnviado;
}

void registrarLog(QSqlDatabase db, const Periodo& p, const QDate& proxima, const QString& hash, bool inventario)
{
    QSqlQuery q(db);
    // Columns that ListarTransmissoes reads, such as data_validacao, aceito and mensagem, are not
    // set by this insert.
    funcoes::Executa(q,
                     QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, inventario) "
                                    "VALUES (:pDE, :pATE, :pPROX, :pHASH, :pINV)"),
                     {{QStringLiteral(":pDE"), p.de},
                      {QStringLiteral(":pATE"), p.ate},
                      {QStringLiteral(":pPROX"), proxima},
                      {QStringLiteral(":pHASH"), hash},
                      {QStringLiteral(":pINV"), inventario ? QStringLiteral("S") : QStringLiteral("N")}});
}

QString pastaDe(const DestinoEnvio& d) { return d.pasta.isEmpty() ? PastaEnviados() : d.pasta; }

QString dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A first sending of days already reported (a second station's window opened on the same proposed
// week, or a sending tried again after its log row was written) would report their movements to the
// agency twice: refused under the store's lock; sending a period again is the monitor's resend. The
// inventory opened again starts a new book, whose periods are checked against its own only.
void recusarPeriodoEnviado(QSqlDatabase db, const Periodo& p)
{
    QSqlQuery q(db);
    // Two periods overlap when each starts no later than the other ends, both ends included. With
    // 1 to 7 logged, a request for 7 to 10 is refused and one for 8 to 14 passes. Inventory rows
    // are left out because the first movement period starts on the inventory's own day. With no
    // opening row, COALESCE gives 0 and the whole log is checked.
    funcoes::Executa(q,
                     QStringLiteral("SELECT de, ate FROM log_transmissao_sngpc WHERE COALESCE(inventario, 'N') <> 'S' "
                                    "AND de <= :pATE AND ate >= :pDE AND pk > COALESCE((SELECT MAX(pk) FROM "
                                    "log_transmissao_sngpc WHERE inventario = 'S' AND hash = :pABERTURA), 0) ORDER BY pk LIMIT 1"),
                     {{QStringLiteral(":pDE"), p.de}, {QStringLiteral(":pATE"), p.ate}, {QStringLiteral(":pABERTURA"), kAberturaInventario}});
    if (!q.next()) return;
    throw ERecusaEnvio(QStringLiteral("O período de %1 a %2 já foi enviado ao SNGPC (período de %3 a %4): nada foi enviado. "
                                      "Para enviá-lo de novo, use \"Reenviar\" no Status Transmissão SNGPC.")
                           .arg(dia(p.de), dia(p.ate), dia(q.value(0).toDate()), dia(q.value(1).toDate())));
}

// The log row of a file the agency took, in one transaction; a commit whose answer was lost is read
// back by the rows of the file's hash, so the sending is told as done and never sent again.
void registrarEnvio(QSqlDatabase db, const ResultadoEnvio& r, const QDate& proxima, bool inventario,
                    const std::function<void()>& junto = {})
{
    RegistrarRecebido(r, [&] {
        // Counted beforehand because the same hash may already have rows: with one before, only a
        // count of two shows that this commit stands.
        const int antes = TransmissoesDoHash(db, r.hash);
        funcoes::EmTransacaoConferida(
            db,
            [&] {
                registrarLog(db, r.periodo, proxima, r.hash, inventario);
                // Runs inside the same transaction as the log row, so both stand or neither does.
                if (junto) junto();
            },
            [&] { return TransmissoesDoHash(db, r.hash) > antes; });
    });
}

}  // namespace

void RegistrarRecebido(const ResultadoEnvio& r, const std::function<void()>& gravar)
{
    try {
        gravar();
    } catch (const std::exception& e) {
        // sent again over a log that did not stand, the agency would take the file twice
        if (!funcoes::DesfechoIncerto(e))
            throw ERecusaEnvio(QStringLiteral("O SNGPC recebeu o arquivo (hash %1), mas o envio não foi registrado no sistema: "
                                              "não o envie de novo. Anote o hash e chame o suporte para registrar o envio.\r\r%2")
                                   .arg(r.hash.toLower(), funcoes::MensagemErroUsuario(e)));
        // Reached when it is not known whether the row was written, so the user is sent to check
        // the transmission status before sending again.
        throw ERecusaEnvio(funcoes::MensagemFalhaGravacao(
            e, {},
            {QStringLiteral("o registro do envio era gravado"), QStringLiteral("ele foi gravado"),
             QStringLiteral("o Status Transmissão SNGPC"), QStringLiteral("enviar de novo"),
             QStringLiteral("O SNGPC recebeu o arquivo (hash %1).").arg(r.hash.toLower())}));
    }
}

int TransmissoesDoHash(QSqlDatabase db, const QString& hash)
{
    // The comparison is exact, so the hash must be passed in the upper case MD5Arquivo returns,
    // not in the lower case shown to the user.
    return funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc WHERE hash = :pHASH"),
                             {{QStringLiteral(":pHASH"), hash}}, db)
        .toInt();
}

std::optional<Periodo> ProporPeriodo(QSqlDatabase db, QDate hoje)
{
    if (!hoje.isValid()) hoje = QDate::currentDate();
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT inventario, de, ate FROM log_transmissao_sngpc ORDER BY pk DESC LIMIT 1"));
    if (!q.next()) return std::nullopt;
    const bool inventario = q.value(0).toString() == QLatin1String("S");
    // After an inventory the period starts on its own day; after a movement it starts the day
    // after the last end.
    const QDate de = inventario ? q.value(1).toDate() : q.value(2).toDate().addDays(1);
    if (!de.isValid()) return std::nullopt;
    // Six days added make a week with both ends counted: a last end of 10/03 proposes 11/03 to
    // 17/03, cut at `hoje`. If `hoje` is still 10/03 the result is 11/03 to 10/03, a reversed
    // period that EnviarMovimento refuses.
    return Periodo{de, std::min(de.addDays(6), hoje)};
}

QDate DiaDoInventario(QSqlDatabase db, const QDate& hoje)
{
    // the day the lines were counted, else the day the inventory was opened
    const QDate contado = funcoes::ValorSQL(QStringLiteral("SELECT MAX(data_inventario) FROM inventario WHERE quantidade > 0 "
                                                           "AND data_inventario <= :pHoje"),
                                            {{QStringLiteral(":pHoje"), hoje}}, db)
                              .toDate();
    // MAX over no rows is NULL, which becomes an invalid date and leads to the opening day below.
    if (contado.isValid()) return contado;
    const QDate aberto = funcoes::ValorSQL(QStringLiteral("SELECT de FROM log_transmissao_sngpc WHERE inventario = 'S' "
                                                          "ORDER BY pk DESC LIMIT 1"),
                                           {}, db)
                             .toDate();
    // An opening dated after `hoje` is not used, so the inventory is not dated in the future.
    return aberto.isValid() && aberto <= hoje ? aberto : hoje;
}

std::vector<LinhaInventario> LinhasDoInventario(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Makes the driver deliver numeric values as text, so Decimal reads the stored digits without
    // passing through a double. It has to be set before the query runs.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT nrm, descricao, lote, validade, quantidade FROM inventario WHERE quantidade > 0 "
                                       "ORDER BY pk"));
    std::vector<LinhaInventario> r;
    while (q.next())
        r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                     Decimal::fromString(q.value(4).toString())});
    return r;
}

QString AmbienteSNGPC(QSqlDatabase db, const DestinoEnvio& d)
{
    // A NULL column reads as empty, which EnderecoDoAmbiente takes as homologation.
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(sngpc_ambiente, '') FROM parametros_nota "
                                            "WHERE estacao = :pE AND loja = :pL"),
                             {{QStringLiteral(":pE"), d.estacao}, {QStringLiteral(":pL"), d.loja}}, db)
        .toString();
}

// IS DISTINCT FROM also counts a row whose hash is NULL as a file sent, where `<>` would skip it.
// Any such row, movement or inventory, silences the notice for good while it remains in the log.
QString AvisoPrimeiroEnvio(QSqlDatabase db, const DestinoEnvio& d)
{
    // The first file is the first row of a file sent: opening the inventory, which comes before
    // any file, writes a row of its own (marked by its text, see the menu's "Abrir Inventário")
    // that sends nothing.
    if (funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM log_transmissao_sngpc WHERE hash IS DISTINCT FROM :pM)"),
                          {{QStringLiteral(":pM"), kAberturaInventario}}, db)
            .toBool())
        return {};
    if (AmbienteSNGPC(db, d).trimmed() == QLatin1String("P"))
        return QStringLiteral("Primeiro envio ao SNGPC: o arquivo vai ao ambiente de Produção da Anvisa e tem validade.");
    return QStringLiteral("Primeiro envio ao SNGPC: o arquivo vai ao ambiente de Homologação (testes) da Anvisa, sem validade. "
                          "Para enviar de fato, o proprietário escolhe \"Produção\" em Parâmetros Gerais › Farmácia, "
                          "campo \"SNGPC: Ambiente\".");
}

std::vector<LinhaTransmissao> ListarTransmissoes(QSqlDatabase db, int pk)
{
    QSqlQuery q(db);
    // The placeholder and its value are added under the same condition, so the parameters match
    // the statement; a `pk` of zero or less lists the whole log.
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, hash, de, ate, data_envio, data_validacao, proxima_data_transmissao, "
                                    "validacao_exeutada, aceito, mensagem, inventario FROM log_transmissao_sngpc%1 ORDER BY pk")
                         .arg(pk > 0 ? QStringLiteral(" WHERE pk = :pPK") : QString()),
                     pk > 0 ? funcoes::Parametros{{QStringLiteral(":pPK"), pk}} : funcoes::Parametros{});
    std::vector<LinhaTransmissao> r;
    while (q.next()) {
        LinhaTransmissao l;
        l.pk = q.value(0).toInt();
        l.hash = q.value(1).toString();
        l.de = q.value(2).toDate();
        l.ate = q.value(3).toDate();
        l.envio = q.value(4).toDateTime();
        l.validacao = q.value(5).toDate();
        l.proxima = q.value(6).toDate();
        l.executada = q.value(7).toString();
        l.aceito = q.value(8).toString();
        l.mensagem = q.value(9).toString();
        // Anything but 'S', NULL included, reads as a movement row.
        l.inventario = q.value(10).toString() == QLatin1String("S");
        r.push_back(std::move(l));
    }
    return r;
}

ResultadoEnvio EnviarMovimento(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino,
                               std::optional<Periodo> periodo)
{
    const QDate hoje = destino.hoje.isValid() ? destino.hoje : QDate::currentDate();
    // A typed period's dates are checked before the lock is taken, since this needs nothing from
    // the database.
    if (periodo && (!periodo->de.isValid() || !periodo->ate.isValid())) throw ERecusaEnvio(QStringLiteral("Período incorreto!"));
    if (periodo && periodo->ate > hoje)
        throw ERecusaEnvio(QStringLiteral("Período incorreto! A data final não pode ser posterior a hoje (%1).")
                               .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    // Held until the function returns, so it covers the proposal, the overlap check, the
    // transmission and the log row. Proposing before taking it would let two stations pick the
    // same week.
    const funcoes::FilaPostagem fila(db, kFilaEnvioSNGPC, {destino.loja});
    if (!periodo) periodo = ProporPeriodo(db, hoje);
    if (!periodo) throw ERecusaEnvio(QStringLiteral("Nenhuma transmissão registrada: confirme o inventário antes de enviar o SNGPC."));
    // a period typed backwards, or proposed when the last one sent already ends today
    if (periodo->de > periodo->ate)
        throw ERecusaEnvio(QStringLiteral("Período incorreto! A data inicial (%1) é posterior à final (%2): não há dias a enviar.")
                               .arg(periodo->de.toString(QStringLiteral("dd/MM/yyyy")), periodo->ate.toString(QStringLiteral("dd/MM/yyyy"))));
    // Applies to typed and proposed periods alike, and must come before the message is built and
    // sent.
    recusarPeriodoEnviado(db, *periodo);
    ResultadoEnvio r;
    r.periodo = *periodo;
    const Emitente emitente = LerEmitente(db, destino.estacao, destino.loja);
    // Building and saving stay outside the try below, so a message the schema refuses or a file
    // that cannot be written reaches the caller as its own error.
    const Mensagem m = MontarMovimento(db, emitente, r.periodo.de, r.periodo.ate);
    const ArquivosMensagem a = Gravar(m, pastaDe(destino));
    r.arquivoXml = a.xml;
    r.arquivoZip = a.zip;
    r.registro << QStringLiteral("Arquivo Gerado e salvo na pasta - arquivos_Enviados/") + m.nomeBase + QStringLiteral(".xml")
               << QString();
    try {
        // A movement is identified by the hash of its zip, whereas the inventory uses its XML.
        r.hash = MD5Arquivo(a.zip);
        transmitir(cliente, emitente, r, r.hash);
    } catch (const std::exception&) {
        // The result keeps the file paths and the lines gathered so far. No log row is written, so
        // ProporPeriodo still starts from the same day next time.
        r.enviado = false;
        r.aviso = kMsgProblemaConexao;
        r.registro << kMsgProblemaConexao;
        return r;
    }
    // Recorded outside the try above: the agency already has the file, so a failure here must
    // reach the caller as ERecusaEnvio and not as a connection problem. The next date is the day
    // after the following week ends: an end of 10/03 leads to 11/03 to 17/03, hence 18/03.
    if (r.enviado) registrarEnvio(db, r, r.periodo.ate.addDays(8), false);
    return r;
}

ResultadoEnvio ConfirmarInventario(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino, const QDate& hoje)
{
    const funcoes::FilaPostagem fila(db, kFilaEnvioSNGPC, {destino.loja});
    ResultadoEnvio r;
    const QDate diaInventario = DiaDoInventario(db, hoje);
    r.periodo = {diaInventario, diaInventario};
    const Emitente emitente = LerEmitente(db, destino.estacao, destino.loja);
    // Called before the try, so a refusal by the schema is thrown to the caller with its details.
    const Mensagem m = MontarInventario(db, emitente, diaInventario);
    try {
        const ArquivosMensagem a = Gravar(m, pastaDe(destino));
        r.arquivoXml = a.xml;
        r.arquivoZip = a.zip;
        r.registro << QStringLiteral("Arquivo Gerado e salvo na pasta - arquivos_Enviados/") + m.nomeBase +
                          QStringLiteral(".xml")
                   << QString();
        // the inventory is identified by its XML's hash, shown in lower case
        r.hash = MD5Arquivo(a.xml);
        // Only the displayed hash is lowered; `r.hash` keeps its upper case for the service and
        // the log.
        transmitir(cliente, emitente, r, r.hash.toLower());
    } catch (const std::exception&) {
        r.enviado = false;
        r.aviso = kMsgProblemaConexao;
        r.registro << kMsgProblemaConexao;
        return r;
    }
    if (r.enviado) {
        // Seven days rather than eight, because the next period starts on the inventory's own day:
        // 10/03 leads to 10/03 to 16/03, hence 17/03. The station's situation changes in the log
        // row's transaction, so it cannot be marked as confirmed without that row.
        registrarEnvio(db, r, diaInventario.addDays(7), true, [&] {
            QSqlQuery q(db);
            funcoes::Executa(q, QStringLiteral("UPDATE parametros_nota SET situacao_inventario = 'S' WHERE estacao = :pE AND loja = :pL"),
                             {{QStringLiteral(":pE"), destino.estacao}, {QStringLiteral(":pL"), destino.loja}});
        });
    }
    return r;
}

}  // namespace farmacia::sngpc
