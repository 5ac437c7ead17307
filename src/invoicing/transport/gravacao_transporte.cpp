/*
 * Writes each stage of a CT-e or MDF-e to its PostgreSQL row. Every recording hands a lambda to a
 * transaction helper; in it Ler locks the row and reduces its columns to one Situacao, the lambda
 * refuses, skips or goes on from that, and a single UPDATE follows. Table and column names come
 * from the Descritor, while values travel as bound parameters. The three recordings of an outside
 * answer add a second lambda over Registrado, which searches for the protocol when the commit's
 * outcome is unknown. Lambdas may run again on a retry, so nothing may carry over from one attempt
 * to the next.
 */
#include "invoicing/transport/gravacao_transporte.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/situacao_nota.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

namespace transportdesk {

namespace {
// Turns an SQL NULL into an empty string, so the conversions in Ler need no null test: toInt()
// gives 0 and a comparison with "t" gives false.
QString texto(const pgdireto::Valor& v) { return v.value_or(QString()); }
}  // namespace

// Only a reference to the descriptor is kept, so it has to outlive this object.
GravacaoTransporte::GravacaoTransporte(QSqlDatabase db, const Descritor& d) : m_db(std::move(db)), m_d(d) {}

// Must run inside the caller's transaction, since the row lock lasts only until that ends. Every
// decision taken from the returned Estado relies on the lock: no other transaction can change the
// row between this read and the caller's UPDATE.
GravacaoTransporte::Estado GravacaoTransporte::Ler(int numero, const QString& tipoJournal)
{
    // The encerrado column is read for an MDF-e only; a CT-e gets the constant 'N' in its place,
    // so the result keeps the same column positions for both documents.
    const QString encerrado = m_d.documento == Documento::MDFe ? QStringLiteral("COALESCE(d.encerrado, 'N')") : QStringLiteral("'N'");
    // The WITH part closes the open journal row and the SELECT locks the document, in one round
    // trip. Both belong to the caller's transaction, so a recording that fails leaves the journal
    // row open again.
    const pgdireto::Resultado q = pgdireto::ExecutaNomeado(
        m_db,
        QStringLiteral("WITH fechada AS (UPDATE nfe_operacoes SET aberta = NULL, estado = :pEstado, fechada_em = CURRENT_TIMESTAMP "
                       "WHERE loja = :pLoja AND modelo = :pModelo AND numero = :pNumero AND tipo = :pTipo AND aberta = 'S' "
                       "RETURNING 1) SELECT COALESCE(d.status, ''), COALESCE(d.cstat, 0), COALESCE(d.cancelado, 'N'), %1, "
                       "COALESCE(d.arquivo_gerado, '') <> '', COALESCE(d.arquivo_transmitido, '') <> '', "
                       "COALESCE(d.%2, ''), (SELECT count(*) FROM fechada), COALESCE(d.inutilizado, 'N') FROM %3 d "
                       "WHERE d.numero = :pNumero FOR UPDATE OF d")
            .arg(encerrado, QString::fromLatin1(m_d.colunaProtocolo), m_d.Tabela()),
        {{QStringLiteral(":pEstado"), nfedesk::kOperacaoGravada},
         {QStringLiteral(":pLoja"), kLojaTransporte},
         {QStringLiteral(":pModelo"), m_d.modelo},
         {QStringLiteral(":pNumero"), numero},
         {QStringLiteral(":pTipo"), tipoJournal}});
    // PostgreSQL runs the UPDATE in the WITH part even when the SELECT finds no row. The exception
    // therefore has to leave the transaction body: a normal return would commit a closed journal
    // row for a document that does not exist.
    if (q.vazio()) throw ERecusaGravacao(QStringLiteral("%1 %2 não encontrado.").arg(QString::fromUtf8(m_d.sigla)).arg(numero));
    // Values are taken by position, so a change to the SELECT list must be matched here. The order
    // is not that of the struct: inutilizado is last, at 8, after the journal count at 7.
    const auto& l = q.linhas[0];
    LinhaSituacao s;
    s.status = texto(l[0]);
    s.cstat = texto(l[1]).toInt();
    s.cancelado = texto(l[2]);
    s.encerrado = texto(l[3]);
    s.inutilizado = texto(l[8]);
    // Booleans arrive as PostgreSQL's text form, "t" or "f". The SELECT sends only whether each
    // XML is there, which spares fetching whole documents just to find the state.
    s.temGerado = texto(l[4]) == QLatin1String("t");
    s.temTransmitido = texto(l[5]) == QLatin1String("t");
    Estado e;
    e.situacao = LerSituacao(s);
    e.protocolo = texto(l[6]).trimmed();
    e.fechou = texto(l[7]).toInt() > 0;
    return e;
}

void GravacaoTransporte::GravarGerado(int numero, const QByteArray& assinado, const QString& chave)
{
    // Two windows generating the same number are put in line by the lock in Ler: the second waits,
    // then under read committed sees the state the first one committed and is refused.
    funcoes::EmTransacao(
        m_db,
        [&] {
            const Estado e = Ler(numero, QString());
            if (e.situacao != Situacao::EmDigitacao)
                throw ERecusaGravacao(QStringLiteral("Este %1 já foi gerado: use Alterar para gerá-lo de novo.")
                                          .arg(QString::fromUtf8(m_d.sigla)));
            // The bytes go through QString into a text column, so they must be valid UTF-8;
            // fromUtf8 replaces invalid sequences, and the stored text would no longer match its
            // signature. A transmitted XML is cleared together with the write, so the row cannot
            // pair a new document with an old one.
            pgdireto::ExecutaNomeado(m_db,
                                     QStringLiteral("UPDATE %1 SET arquivo_gerado = :pXml, arquivo_transmitido = NULL, "
                                                    "status = :pStatus, %2 = :pChave WHERE numero = :pNumero")
                                         .arg(m_d.Tabela(), QString::fromLatin1(m_d.colunaChave)),
                                     {{QStringLiteral(":pXml"), QString::fromUtf8(assinado)},
                                      {QStringLiteral(":pStatus"), kStatusGerado},
                                      {QStringLiteral(":pChave"), chave},
                                      {QStringLiteral(":pNumero"), numero}});
            if (AntesDeConfirmar) AntesDeConfirmar();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
}

void GravacaoTransporte::Reabrir(int numero)
{
    funcoes::EmTransacao(
        m_db,
        [&] {
            const Estado e = Ler(numero, QString());
            // EmDigitacao is accepted too, so reopening a row that is already open succeeds and
            // just writes the same values again.
            if (e.situacao != Situacao::Gerado && e.situacao != Situacao::EmDigitacao)
                throw ERecusaGravacao(QStringLiteral("Este %1 já foi transmitido e não pode ser alterado.")
                                          .arg(QString::fromUtf8(m_d.sigla)));
            // Looks for an open journal row of any kind, not just an authorisation. It runs after
            // Ler, while the document's row is locked, and as a statement of its own it sees
            // journal rows committed up to that moment.
            const bool pendente = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE loja = :pLoja "
                                                                   "AND modelo = :pModelo AND numero = :pNumero AND aberta = 'S'"),
                                                    {{QStringLiteral(":pLoja"), kLojaTransporte},
                                                     {QStringLiteral(":pModelo"), m_d.modelo},
                                                     {QStringLiteral(":pNumero"), numero}},
                                                    m_db)
                                      .toInt()
                                  > 0;
            if (pendente)
                throw ERecusaGravacao(QStringLiteral("Este %1 tem uma transmissão pendente: resolva as pendências antes.")
                                          .arg(QString::fromUtf8(m_d.sigla)));
            // the generated document no longer says what the row will say: it is generated anew
            pgdireto::ExecutaNomeado(m_db,
                                     QStringLiteral("UPDATE %1 SET status = :pStatus, arquivo_gerado = NULL, %2 = NULL "
                                                    "WHERE numero = :pNumero")
                                         .arg(m_d.Tabela(), QString::fromLatin1(m_d.colunaChave)),
                                     {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNumero"), numero}});
        },
        5, funcoes::Isolamento::LeituraConfirmada);
}

// The condition is appended after arg() has put the table name in, so it must arrive with its own
// column names already filled in. The protocol is cut to 15 characters just as the recordings cut
// it: one of 17 is stored as its first 15, and searching for all 17 would miss a row that was in
// fact written.
bool GravacaoTransporte::Registrado(int numero, const QString& condicao, const QString& protocolo)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE numero = :pNumero AND ").arg(m_d.Tabela()) + condicao,
                             {{QStringLiteral(":pNumero"), numero}, {QStringLiteral(":pProtocolo"), protocolo.left(15)}}, m_db)
        .isValid();
}

bool GravacaoTransporte::Gravar(int numero, const RespostaTransporte& r)
{
    // Checked before any transaction opens, so a wrong code touches neither row nor journal. Event
    // answers such as 135 go to the two methods further down.
    if (!nfedesk::CstatAutorizada(r.cStat) && !nfedesk::CstatDenegada(r.cStat))
        throw std::invalid_argument("resposta sem autorização nem denegação");
    bool mudou = false;
    funcoes::EmTransacaoConferida(
        m_db,
        [&] {
            // Reset on each attempt: if the first one writes and then hits a deadlock, and the
            // retry finds the row already cancelled, the result must be false.
            mudou = false;
            const Estado e = Ler(numero, nfedesk::TextoOperacao(nfedesk::TipoOperacao::Autorizacao));
            // Returns instead of throwing so that the transaction commits: the request was
            // answered, and its journal row stays closed although the document's row is left
            // alone.
            if (e.situacao == Situacao::Cancelado || e.situacao == Situacao::Encerrado) {
                if (AntesDeConfirmar) AntesDeConfirmar();
                return;  // a later answer never undoes a cancellation or a closing
            }
            // State and protocol must both match for the answer to count as already recorded. An
            // authorised row holding another protocol falls through to the UPDATE and takes the
            // new answer.
            if ((e.situacao == Situacao::Autorizado || e.situacao == Situacao::Denegado) && e.protocolo == r.protocolo) {
                if (AntesDeConfirmar) AntesDeConfirmar();
                return;
            }
            // An answer without a receipt keeps the one in the row: NULLIF turns '' into NULL and
            // COALESCE falls back to the column. The generated XML is not touched; the protocolled
            // one goes to arquivo_transmitido.
            pgdireto::ExecutaNomeado(
                m_db,
                QStringLiteral("UPDATE %1 SET status = :pStatus, cstat = :pcStat, %2 = :pChave, %3 = :pProtocolo, "
                               "%4 = COALESCE(NULLIF(:pRecibo, ''), %4), arquivo_transmitido = :pXml, nome_arquivo = :pNome "
                               "WHERE numero = :pNumero")
                    .arg(m_d.Tabela(), QString::fromLatin1(m_d.colunaChave), QString::fromLatin1(m_d.colunaProtocolo),
                         QString::fromLatin1(m_d.colunaRecibo)),
                {{QStringLiteral(":pStatus"), r.xMotivo.left(60)},
                 {QStringLiteral(":pcStat"), r.cStat},
                 {QStringLiteral(":pChave"), r.chave},
                 {QStringLiteral(":pProtocolo"), r.protocolo.left(15)},
                 {QStringLiteral(":pRecibo"), r.recibo.left(15)},
                 {QStringLiteral(":pXml"), QString::fromUtf8(r.xml)},
                 {QStringLiteral(":pNome"), r.nomeArquivo.left(255)},
                 {QStringLiteral(":pNumero"), numero}});
            mudou = true;
            if (AntesDeConfirmar) AntesDeConfirmar();
        },
        [&] { return Registrado(numero, QStringLiteral("%1 = :pProtocolo").arg(QString::fromLatin1(m_d.colunaProtocolo)), r.protocolo); },
        5, funcoes::Isolamento::LeituraConfirmada);
    return mudou;
}

bool GravacaoTransporte::GravarCancelamento(int numero, const QString& protocolo, const QByteArray& evento)
{
    bool mudou = false;
    funcoes::EmTransacaoConferida(
        m_db,
        [&] {
            mudou = false;
            const Estado e = Ler(numero, nfedesk::TextoOperacao(nfedesk::TipoOperacao::Cancelamento));
            // A repeated cancellation is recognised by state alone, without comparing protocols,
            // so the first protocol and event XML stay. The return still commits the journal row
            // closed by Ler.
            if (e.situacao == Situacao::Cancelado) return;
            // An MDF-e already closed is refused here as well, since Encerrado is a state apart
            // from Autorizado.
            if (e.situacao != Situacao::Autorizado)
                throw ERecusaGravacao(QStringLiteral("Só um %1 autorizado pode ser cancelado.").arg(QString::fromUtf8(m_d.sigla)));
            pgdireto::ExecutaNomeado(m_db,
                                     QStringLiteral("UPDATE %1 SET %2 = :pProtocolo, cancelado = 'S', arquivo_cancelado = :pXml, "
                                                    "status = :pStatus WHERE numero = :pNumero")
                                         .arg(m_d.Tabela(), QString::fromLatin1(m_d.colunaProtocoloCancelamento)),
                                     {{QStringLiteral(":pProtocolo"), protocolo.left(15)},
                                      {QStringLiteral(":pXml"), QString::fromUtf8(evento)},
                                      {QStringLiteral(":pStatus"), m_d.StatusCancelado()},
                                      {QStringLiteral(":pNumero"), numero}});
            mudou = true;
            if (AntesDeConfirmar) AntesDeConfirmar();
        },
        [&] {
            return Registrado(numero, QStringLiteral("cancelado = 'S' AND %1 = :pProtocolo")
                                          .arg(QString::fromLatin1(m_d.colunaProtocoloCancelamento)),
                              protocolo);
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    return mudou;
}

bool GravacaoTransporte::GravarEncerramento(int numero, const QString& protocolo, const QByteArray& evento)
{
    // The SQL below names the mdfe table and its columns outright instead of using the descriptor,
    // so a CT-e descriptor has to be stopped here: its number could match an unrelated manifest.
    if (m_d.documento != Documento::MDFe) throw std::invalid_argument("só o MDF-e se encerra");
    bool mudou = false;
    funcoes::EmTransacaoConferida(
        m_db,
        [&] {
            mudou = false;
            const Estado e = Ler(numero, nfedesk::TextoOperacao(nfedesk::TipoOperacao::Encerramento));
            // As with cancellation, a second closing changes nothing and returns false. A
            // cancelled manifest does not pass here and is refused by the next test.
            if (e.situacao == Situacao::Encerrado) return;
            if (e.situacao != Situacao::Autorizado)
                throw ERecusaGravacao(QStringLiteral("Só um MDF-e autorizado e não encerrado pode ser encerrado."));
            pgdireto::ExecutaNomeado(m_db,
                                     QStringLiteral("UPDATE mdfe SET protocolo_encerramento_mdfe = :pProtocolo, encerrado = 'S', "
                                                    "arquivo_encerrado = :pXml, status = :pStatus WHERE numero = :pNumero"),
                                     {{QStringLiteral(":pProtocolo"), protocolo.left(15)},
                                      {QStringLiteral(":pXml"), QString::fromUtf8(evento)},
                                      {QStringLiteral(":pStatus"), m_d.StatusEncerrado()},
                                      {QStringLiteral(":pNumero"), numero}});
            mudou = true;
            if (AntesDeConfirmar) AntesDeConfirmar();
        },
        [&] { return Registrado(numero, QStringLiteral("encerrado = 'S' AND protocolo_encerramento_mdfe = :pProtocolo"), protocolo); },
        5, funcoes::Isolamento::LeituraConfirmada);
    return mudou;
}

}  // namespace transportdesk
