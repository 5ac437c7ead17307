/*
 * Carries an invoice's transmission and its cancellation to a keyed service so that a request
 * whose answer was lost is asked about before another leaves. TransmitirPorChave and
 * CancelarPorChave share one path: take the invoice's lock, settle the open journal row, send if
 * nothing was settled, store the answer, then record it on the invoice. Two connections are at
 * work: the journal's own, which holds the lock and commits each step at once, and the caller's,
 * whose transaction updates the invoice and closes the journal row together. The file is written
 * before that transaction starts.
 */
#include "invoicing/nfse/diario_nfse.h"

#include "invoicing/nfse/desk.h"
#include "platform/gravacao_inteira.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace nfse {

namespace {

const QString kEnviandoNFSe = QStringLiteral("enviando");
// Set by Responder while the row is still open; the three states below are passed to Fechar, which
// closes it.
const QString kRespondidaNFSe = QStringLiteral("respondida");
const QString kGravadaNFSe = QStringLiteral("gravada");
const QString kRecusadaNFSe = QStringLiteral("recusada");
const QString kNaoEnviadaNFSe = QStringLiteral("nao-enviada");

QString textoErroNFSe(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A connection of the journal's own, beside the caller's, closed with the scope.
class ConexaoDiarioNFSe {
public:
    // Qt keeps connections by name and replaces one added under a name already in use, so the UUID
    // keeps two journals opened from the same connection apart.
    explicit ConexaoDiarioNFSe(QSqlDatabase origem)
        : nome_(origem.connectionName() + QStringLiteral("_nfse_diario_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        // A clone is a separate database session: what the journal commits on it survives a
        // rollback on the caller's connection, and the advisory lock taken on it lasts until it is
        // released or the session ends.
        QSqlDatabase c = QSqlDatabase::cloneDatabase(origem, nome_);
        if (!c.open())
            throw ::Exception(QStringLiteral("Não foi possível abrir a conexão do diário da NFS-e: ") + c.lastError().text());
    }
    ~ConexaoDiarioNFSe()
    {
        {
            // The inner block ends this handle before removeDatabase, which expects no
            // QSqlDatabase copy of the connection to be in use. The false keeps the lookup from
            // opening a closed connection.
            QSqlDatabase c = QSqlDatabase::database(nome_, false);
            if (c.isOpen()) c.close();
        }
        QSqlDatabase::removeDatabase(nome_);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(nome_, false); }

private:
    QString nome_;
};

// A failed write becomes an exception. Both callers write before their transaction, so the invoice
// and the journal row are then still as they were.
void gravarArquivoNFSe(const QString& arquivo, const QByteArray& bytes)
{
    if (!platform::GravarInteiro(arquivo, bytes))
        throw ::Exception(QStringLiteral("Não foi possível gravar a NFS-e \"%1\".").arg(arquivo));
}

// Trimmed, so a key of blanks counts as no key in the callers' isEmpty tests.
QString chaveDaNota(QSqlDatabase db, int numero)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT chave_nfse FROM notaservico WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}}, db)
        .toString()
        .trimmed();
}

// The request's row closed as recorded: only the transaction that records its answer on the
// invoice closes it so, which its COMMIT's answer lost is read back by.
bool RequisicaoGravada(QSqlDatabase db, qint64 pk)
{
    // Both conditions are needed: a refused row also has aberta NULL, but with estado "recusada",
    // and must not pass for a recorded one.
    return funcoes::ValorSQL(QStringLiteral("SELECT aberta IS NULL AND estado = :pEstado FROM nfse_operacoes WHERE pk = :pPk"),
                             {{QStringLiteral(":pEstado"), kGravadaNFSe}, {QStringLiteral(":pPk"), pk}}, db)
        .toBool();
}

// The NFS-e kept in its file and on the invoice's row; the journal's row closed with it.
void gravarAutorizacaoNFSe(QSqlDatabase db, const ConfiguracaoNFSe& cfg, int numero, qint64 pk, const RespostaNFSe& r)
{
    // File first: if this or the transaction fails, the journal row stays open as "respondida"
    // with the key and XML, and the next TransmitirPorChave records from it without sending.
    gravarArquivoNFSe(ArquivoNFSeDaChave(cfg, r.chave), r.xml);
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            QSqlQuery q(db);
            // RETURNING gives a row back only when the UPDATE hit an invoice, which is how a
            // missing one is noticed. The service's number is cut to its first 15 characters.
            funcoes::Executa(q,
                             QStringLiteral("UPDATE notaservico SET status = 'Autorizado', protocolo_nfse = :pProt, chave_nfse = :pChave "
                                            "WHERE numero = :pNum RETURNING numero"),
                             {{QStringLiteral(":pProt"), r.numero.left(15)}, {QStringLiteral(":pChave"), r.chave}, {QStringLiteral(":pNum"), numero}});
            if (!q.next()) throw ::Exception(QStringLiteral("Nota de serviço %1 não encontrada.").arg(numero));
            // The static overload on `db`, not the journal's connection: the row must close in the
            // same commit as the invoice's update, or RequisicaoGravada would prove nothing about
            // the invoice.
            DiarioNFSe::Fechar(db, pk, kGravadaNFSe);
        },
        [&] { return RequisicaoGravada(db, pk); });
}

void gravarCancelamentoNFSe(QSqlDatabase db, const ConfiguracaoNFSe& cfg, int numero, qint64 pk, const QString& chave,
                            const RespostaNFSe& r)
{
    // An answer may confirm the cancellation without bringing the event's XML; the invoice is
    // marked all the same, just with no file.
    if (!r.xml.isEmpty())
        gravarArquivoNFSe(QDir(cfg.pastaDocumentos).filePath(QStringLiteral("Evento-%1-cancelamento.xml").arg(chave)), r.xml);
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            MarcarNotaServicoCancelada(db, numero);
            DiarioNFSe::Fechar(db, pk, kGravadaNFSe);
        },
        [&] { return RequisicaoGravada(db, pk); });
}

const QString kSemRespostaNFSe = QStringLiteral("A resposta do serviço da NFS-e não chegou: %1\nA nota será consultada no serviço antes "
                                                "de qualquer novo envio.");
const QString kSemConsultaNFSe = QStringLiteral("Não foi possível consultar o envio anterior da nota no serviço da NFS-e: %1\nNada foi "
                                                "enviado de novo.");

// An authorisation that carries another document's NFS-e (or another NFS-e's event) is no answer
// about this one: nothing of it is kept (the row stays open, so the next try asks the service by
// this document's identifier).
std::optional<ResultadoChaveNFSe> NFSeDeOutroDocumento(const RespostaNFSe& resposta, const QString& id)
{
    // Only an authorisation naming a different identifier is turned away. With id "B", an
    // authorised answer for "A" gives a result; one for "B", one without an identifier or a
    // refusal gives nullopt and goes on. For a cancellation, `id` is the NFS-e's key.
    if (resposta.situacao != RespostaNFSe::Situacao::Autorizada || resposta.idDocumento.isEmpty() || resposta.idDocumento == id)
        return std::nullopt;
    ResultadoChaveNFSe r;
    r.semResposta = true;
    r.mensagem = QStringLiteral("O serviço da NFS-e respondeu sobre outro documento (%1), e não sobre este (%2). Nada foi "
                                "gravado; a nota será consultada no serviço antes de qualquer novo envio.")
                     .arg(resposta.idDocumento, id);
    return r;
}

}  // namespace

DiarioNFSe::DiarioNFSe(QSqlDatabase propria, int estacao) : db_(std::move(propria)), estacao_(estacao) {}

DiarioNFSe::~DiarioNFSe()
{
    // Zero means Travar did not succeed, so there is nothing to release. The unlock runs on db_
    // because a session lock can be released only by the session that took it.
    if (!travado_) return;
    try {
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(hashtext('nfse_operacoes'), :pNum)"), {{QStringLiteral(":pNum"), travado_}}, db_);
    } catch (const std::exception&) {
        // the session's end frees it
    }
}

bool DiarioNFSe::Travar(int numero)
{
    // The try form answers at once instead of waiting for the other session. The first key, hashed
    // from the table's name, sets these locks apart from advisory locks on the same number under
    // another first key.
    const bool ok = funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(hashtext('nfse_operacoes'), :pNum)"),
                                      {{QStringLiteral(":pNum"), numero}}, db_)
                        .toBool();
    // Remembered only when obtained, so that the destructor does not try to release a lock held by
    // another session.
    if (ok) travado_ = numero;
    return ok;
}

std::optional<OperacaoNFSe> DiarioNFSe::Aberta(int numero, const QString& tipo)
{
    QSqlQuery q(db_);
    // Closed rows have aberta NULL and so do not match 'S'. coalesce turns missing texts into
    // empty strings, which the callers test with isEmpty.
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, numero, tipo, coalesce(id_documento, ''), coalesce(chave, ''), estado, coalesce(enviado, ''), "
                                    "coalesce(resposta, '') FROM nfse_operacoes WHERE numero = :pNum AND tipo = :pTipo AND aberta = 'S'"),
                     {{QStringLiteral(":pNum"), numero}, {QStringLiteral(":pTipo"), tipo}});
    if (!q.next()) return std::nullopt;
    // Filled by position: the SELECT's columns must keep the order of OperacaoNFSe's fields.
    return OperacaoNFSe{q.value(0).toLongLong(), q.value(1).toInt(),           q.value(2).toString(),
                        q.value(3).toString(),   q.value(4).toString(),        q.value(5).toString(),
                        q.value(6).toString().toUtf8(), q.value(7).toString().toUtf8()};
}

qint64 DiarioNFSe::Abrir(int numero, const QString& tipo, const QString& idDocumento, const QString& chave, const QByteArray& enviado)
{
    // estado and aberta are not given here and are left to the table. An emission has no key yet,
    // so chave goes in as NULL and Responder fills it from the answer.
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO nfse_operacoes (numero, tipo, id_documento, chave, estacao, enviado) VALUES "
                                            "(:pNum, :pTipo, :pId, :pChave, :pEst, :pEnv) RETURNING pk"),
                             {{QStringLiteral(":pNum"), numero},
                              {QStringLiteral(":pTipo"), tipo},
                              {QStringLiteral(":pId"), idDocumento},
                              {QStringLiteral(":pChave"), chave.isEmpty() ? QVariant() : QVariant(chave)},
                              {QStringLiteral(":pEst"), estacao_},
                              {QStringLiteral(":pEnv"), QString::fromUtf8(enviado)}},
                             db_)
        .toLongLong();
}

void DiarioNFSe::Responder(qint64 pk, const RespostaNFSe& r)
{
    // aberta is not touched, so the row is still found by Aberta after the answer is stored. An
    // answer without a key keeps the one already there, as a cancellation's row has from Abrir.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nfse_operacoes SET estado = :pEstado, respondida_em = CURRENT_TIMESTAMP, "
                                       "chave = coalesce(:pChave, chave), motivo = :pMotivo, resposta = :pResp WHERE pk = :pPk"),
                        {{QStringLiteral(":pEstado"), kRespondidaNFSe},
                         {QStringLiteral(":pChave"), r.chave.isEmpty() ? QVariant() : QVariant(r.chave)},
                         {QStringLiteral(":pMotivo"), r.mensagem.left(1000)},
                         {QStringLiteral(":pResp"), QString::fromUtf8(r.xml)},
                         {QStringLiteral(":pPk"), pk}},
                        db_);
}

// An empty motivo becomes NULL and coalesce then keeps the text Responder stored.
void DiarioNFSe::Fechar(qint64 pk, const QString& estado, const QString& motivo)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nfse_operacoes SET estado = :pEstado, motivo = coalesce(:pMotivo, motivo), "
                                       "fechada_em = CURRENT_TIMESTAMP, aberta = NULL WHERE pk = :pPk"),
                        {{QStringLiteral(":pEstado"), estado},
                         {QStringLiteral(":pMotivo"), motivo.isEmpty() ? QVariant() : QVariant(motivo.left(1000))},
                         {QStringLiteral(":pPk"), pk}},
                        db_);
}

void DiarioNFSe::Fechar(QSqlDatabase db, qint64 pk, const QString& estado)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nfse_operacoes SET estado = :pEstado, fechada_em = CURRENT_TIMESTAMP, aberta = NULL "
                                       "WHERE pk = :pPk"),
                        {{QStringLiteral(":pEstado"), estado}, {QStringLiteral(":pPk"), pk}}, db);
}

QString ArquivoNFSeDaChave(const ConfiguracaoNFSe& cfg, const QString& chave)
{
    // A blank key gives an empty path rather than a file named "NFSe-.xml"; the key " 123 " gives
    // "NFSe-123.xml".
    if (chave.trimmed().isEmpty()) return QString();
    return QDir(cfg.pastaDocumentos).filePath(QStringLiteral("NFSe-%1.xml").arg(chave.trimmed()));
}

ResultadoChaveNFSe TransmitirPorChave(QSqlDatabase db, TNFSeComponente& c, ProvedorNFSeChave& p, int numero)
{
    ResultadoChaveNFSe r;
    const ConfiguracaoNFSe& cfg = c.Configuracoes();
    const DocumentoRps& rps = c.Item(0);
    // Fills the message as a side effect when the invoice has a key. The caller returns r with
    // sucesso still false: nothing was sent this time.
    const auto autorizada = [&] {
        if (chaveDaNota(db, numero).isEmpty()) return false;
        r.mensagem = QStringLiteral("A nota %1 já tem NFS-e autorizada.").arg(numero);
        return true;
    };
    if (autorizada()) return r;
    // Declared before `diario` so that it is destroyed after it: the journal's destructor still
    // needs this connection open to release the lock.
    ConexaoDiarioNFSe conexao(db);
    DiarioNFSe diario(conexao.db(), cfg.estacao);
    if (!diario.Travar(numero)) {
        r.mensagem = QStringLiteral("A nota %1 está sendo transmitida por outra estação.").arg(numero);
        return r;
    }
    // read again under the invoice's lock: another station may have had it authorised, and its row
    // closed, since the look above
    if (autorizada()) return r;
    RespostaNFSe resposta;
    qint64 pk = 0;
    // From here pk tells the two cases apart: nonzero, an answer to the earlier request is in
    // hand; zero, a new request must be sent.
    if (std::optional<OperacaoNFSe> aberta = diario.Aberta(numero, kOperacaoEmissaoNFSe)) {
        // An earlier request whose answer was never recorded: the service is asked first.
        pk = aberta->pk;
        // The service had answered, but recording on the invoice did not finish. The stored key
        // and XML are enough to repeat it without a call. A row left "respondida" without a key,
        // such as a refusal, goes to the query below.
        if (aberta->estado == kRespondidaNFSe && !aberta->chave.isEmpty() && !aberta->resposta.isEmpty()) {
            resposta.situacao = RespostaNFSe::Situacao::Autorizada;
            resposta.chave = aberta->chave;
            resposta.xml = aberta->resposta;
        } else {
            try {
                resposta = p.ConsultarDocumento(cfg, aberta->idDocumento);
                // The lookup by document may authorise with a key but no XML; the second lookup,
                // by that key, brings the XML to be stored.
                if (resposta.situacao == RespostaNFSe::Situacao::Autorizada && resposta.xml.isEmpty())
                    resposta = p.ConsultarChave(cfg, resposta.chave);
            } catch (const std::exception& e) {
                // The row is left open and nothing is sent: without the service's word, a new
                // request could issue a second NFS-e for the invoice.
                r.mensagem = kSemConsultaNFSe.arg(textoErroNFSe(e));
                r.semResposta = true;
                return r;
            }
            if (const std::optional<ResultadoChaveNFSe> outra = NFSeDeOutroDocumento(resposta, aberta->idDocumento)) return *outra;
            // The service does not know the document, so the earlier request did not take effect.
            // Its row is closed and pk zeroed, which leads to a new send below.
            if (resposta.situacao == RespostaNFSe::Situacao::Desconhecida) {
                diario.Fechar(pk, kNaoEnviadaNFSe);
                pk = 0;
            } else {
                diario.Responder(pk, resposta);
            }
        }
    }
    if (!pk) {
        // Signed before the row opens: an exception here leaves no open row for a request that did
        // not leave.
        const QByteArray assinado = p.Preparar(cfg, rps);
        const QString id = p.IdDocumento(cfg, rps);
        pk = diario.Abrir(numero, kOperacaoEmissaoNFSe, id, QString(), assinado);
        try {
            // On an exception the request may or may not have arrived, so the row stays open with
            // its identifier for the next try to ask about.
            resposta = p.Transmitir(cfg, assinado);
        } catch (const std::exception& e) {
            r.mensagem = kSemRespostaNFSe.arg(textoErroNFSe(e));
            r.semResposta = true;
            return r;
        }
        // Checked before Responder, so another document's key and XML are not written to this row,
        // from where the next try would take them as its answer.
        if (const std::optional<ResultadoChaveNFSe> outra = NFSeDeOutroDocumento(resposta, id)) return *outra;
        diario.Responder(pk, resposta);
    }
    // Closing frees the invoice for another attempt: the next call finds no open row and prepares
    // the document anew.
    if (resposta.situacao != RespostaNFSe::Situacao::Autorizada) {
        diario.Fechar(pk, kRecusadaNFSe, resposta.mensagem);
        r.mensagem = resposta.mensagem.isEmpty() ? QStringLiteral("O serviço da NFS-e recusou a nota.") : resposta.mensagem;
        return r;
    }
    gravarAutorizacaoNFSe(db, cfg, numero, pk, resposta);
    r.sucesso = true;
    return r;
}

// Follows TransmitirPorChave's path, with the NFS-e's key in place of the document's identifier in
// the queries and checks.
ResultadoChaveNFSe CancelarPorChave(QSqlDatabase db, TNFSeComponente& c, ProvedorNFSeChave& p, int numero, const QString& codigo)
{
    ResultadoChaveNFSe r;
    const ConfiguracaoNFSe& cfg = c.Configuracoes();
    const QString chave = chaveDaNota(db, numero);
    if (chave.isEmpty()) {
        r.mensagem = QStringLiteral("A nota %1 não tem NFS-e autorizada para cancelar.").arg(numero);
        return r;
    }
    ConexaoDiarioNFSe conexao(db);
    DiarioNFSe diario(conexao.db(), cfg.estacao);
    if (!diario.Travar(numero)) {
        r.mensagem = QStringLiteral("A nota %1 está sendo transmitida por outra estação.").arg(numero);
        return r;
    }
    // read under the invoice's lock: another station's cancellation (or this desk's, its buttons as
    // they were) is not sent again
    if (NotaServicoCancelada(db, numero)) {
        r.mensagem = QStringLiteral("A nota %1 já está cancelada.").arg(numero);
        return r;
    }
    RespostaNFSe resposta;
    qint64 pk = 0;
    // Unlike an emission, an open cancellation is put to the service even when its row already
    // holds an answer.
    if (std::optional<OperacaoNFSe> aberta = diario.Aberta(numero, kOperacaoCancelamentoNFSe)) {
        pk = aberta->pk;
        try {
            resposta = p.ConsultarCancelamento(cfg, chave);
        } catch (const std::exception& e) {
            r.mensagem = kSemConsultaNFSe.arg(textoErroNFSe(e));
            r.semResposta = true;
            return r;
        }
        if (const std::optional<ResultadoChaveNFSe> outra = NFSeDeOutroDocumento(resposta, chave)) return *outra;
        // No cancellation is known there for this key: the old row closes as not sent and a new
        // event is prepared below.
        if (resposta.situacao == RespostaNFSe::Situacao::Desconhecida) {
            diario.Fechar(pk, kNaoEnviadaNFSe);
            pk = 0;
        } else {
            diario.Responder(pk, resposta);
        }
    }
    if (!pk) {
        // Signing comes before Abrir here too, so a failure in it leaves no open row.
        const QByteArray assinado = p.PrepararCancelamento(cfg, c.Item(0), chave, codigo);
        pk = diario.Abrir(numero, kOperacaoCancelamentoNFSe, p.IdCancelamento(cfg, chave), chave, assinado);
        try {
            resposta = p.TransmitirCancelamento(cfg, chave, assinado);
        } catch (const std::exception& e) {
            r.mensagem = kSemRespostaNFSe.arg(textoErroNFSe(e));
            r.semResposta = true;
            return r;
        }
        if (const std::optional<ResultadoChaveNFSe> outra = NFSeDeOutroDocumento(resposta, chave)) return *outra;
        diario.Responder(pk, resposta);
    }
    if (resposta.situacao != RespostaNFSe::Situacao::Autorizada) {
        diario.Fechar(pk, kRecusadaNFSe, resposta.mensagem);
        r.mensagem = resposta.mensagem.isEmpty() ? QStringLiteral("O serviço da NFS-e recusou o cancelamento.") : resposta.mensagem;
        return r;
    }
    // If recording fails, the row stays open and the next call asks the service, which can confirm
    // the cancellation without a second event.
    gravarCancelamentoNFSe(db, cfg, numero, pk, chave, resposta);
    r.sucesso = true;
    return r;
}

}  // namespace nfse
