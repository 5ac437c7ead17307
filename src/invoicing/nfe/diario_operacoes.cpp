/*
 * Keeps one database row per request to the authority and guards each number with a PostgreSQL
 * advisory lock. Abrir takes the lock, refuses a number that an open row covers and commits the
 * new row; Responder stores the answer on it; Fechar closes it on the connection of whoever
 * records the answer; Liberar then gives the lock back. The locks belong to the session of m_db,
 * and m_travas mirrors those this journal holds, so locking and releasing must go through the same
 * object. Rows and locks are independent: either can exist without the other, and the refusals
 * read the station from the row.
 */
#include "invoicing/nfe/diario_operacoes.h"

#include "shell/funcoes_sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace nfedesk {

namespace {

// The store's letter lock held by the session (the key the recording of a letter takes in its
// transaction) while a letter's journal row is opened; given back when it goes.
class TravaCartasDiario {
public:
    // Waits until the store's key is free, and takes nothing when `loja` is empty, which is how
    // Abrir skips it for requests other than letters. PostgreSQL lets one session hold the same
    // key twice, so ProximaSequenciaCCe can take it again inside the transaction without blocking
    // on this one.
    TravaCartasDiario(QSqlDatabase db, std::optional<int> loja) : m_db(std::move(db)), m_loja(loja)
    {
        if (m_loja)
            funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_lock(hashtext('correcao_nfe.pk'), :pLoja)"),
                              {{QStringLiteral(":pLoja"), *m_loja}}, m_db);
    }
    ~TravaCartasDiario()
    {
        // A session lock outlives commit and rollback, so it has to be given back explicitly. An
        // exception must not leave this destructor, which may be running while another one
        // unwinds.
        if (!m_loja) return;
        try {
            funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(hashtext('correcao_nfe.pk'), :pLoja)"),
                              {{QStringLiteral(":pLoja"), *m_loja}}, m_db);
        } catch (...) {
            // the session ends with the connection, and its locks with it
        }
    }
    TravaCartasDiario(const TravaCartasDiario&) = delete;
    TravaCartasDiario& operator=(const TravaCartasDiario&) = delete;

private:
    QSqlDatabase m_db;
    std::optional<int> m_loja;
};

// One table serves both directions, so the text written to a row and the text read back can't
// drift apart.
struct TextosOperacaoDiario {
    TipoOperacao tipo;
    const char* texto;
    const char* legenda;
};
// The second field is stored in the rows and compared exactly: changing one makes LerOperacao fail
// on rows already written. A new TipoOperacao needs a line here, or its text and caption come back
// empty.
constexpr TextosOperacaoDiario kTextosOperacaoDiario[] = {
    {TipoOperacao::Autorizacao, "autorizacao", "Autorização"},
    {TipoOperacao::Cancelamento, "cancelamento", "Cancelamento"},
    {TipoOperacao::CartaCorrecao, "cce", "Carta de Correção"},
    {TipoOperacao::Inutilizacao, "inutilizacao", "Inutilização"},
    {TipoOperacao::Encerramento, "encerramento", "Encerramento"},
};

// lerOperacaoDiario reads these by position, from pk at 0 to modelo at 17. Add new columns at the
// end and in both places; one inserted in the middle shifts the fields after it.
const QString kColunasOperacaoDiario = QStringLiteral(
    "pk, loja, numero, COALESCE(numero_final, numero), COALESCE(serie, 0), COALESCE(chave, ''), tipo, "
    "COALESCE(seq_evento, 0), COALESCE(id_evento, ''), COALESCE(estacao, 0), COALESCE(usuario, ''), aberta_em, "
    "estado, COALESCE(cstat, 0), COALESCE(motivo, ''), COALESCE(resposta, ''), COALESCE(texto, ''), modelo");

// Expects a query already on a row and selected with kColunasOperacaoDiario.
OperacaoNFe lerOperacaoDiario(const QSqlQuery& q)
{
    OperacaoNFe o;
    o.pk = q.value(0).toLongLong();
    o.loja = q.value(1).toInt();
    o.numero = q.value(2).toInt();
    o.numeroFinal = q.value(3).toInt();
    o.serie = q.value(4).toInt();
    o.chave = q.value(5).toString();
    // An unknown kind is read as an authorisation, so the row still shows up in the lists instead
    // of stopping the read.
    o.tipo = LerOperacao(q.value(6).toString()).value_or(TipoOperacao::Autorizacao);
    o.seqEvento = q.value(7).toInt();
    o.idEvento = q.value(8).toString();
    o.estacao = q.value(9).toInt();
    o.usuario = q.value(10).toString();
    o.abertaEm = q.value(11).toDateTime();
    o.estado = q.value(12).toString();
    o.cStat = q.value(13).toInt();
    o.motivo = q.value(14).toString();
    o.resposta = q.value(15).toString().toUtf8();
    o.texto = q.value(16).toString();
    o.modelo = q.value(17).toInt();
    return o;
}

// The lock's key: the NF-e's as it always was (store and number), another model's with the model.
funcoes::Parametros chaveTravaDiario(int loja, int numero, int modelo)
{
    // Store 3 gives "3" for model 55 and "3_57" for model 57, hashed as 'nfe_operacoes_3' and
    // 'nfe_operacoes_3_57'. Travar, Liberar and NumeroEmUso must build the key here, since a
    // different text would be a different lock.
    const QString grupo = modelo == kModeloNFe ? QString::number(loja) : QStringLiteral("%1_%2").arg(loja).arg(modelo);
    return {{QStringLiteral(":pLoja"), grupo}, {QStringLiteral(":pNumero"), numero}};
}

// What the refusals call the document.
QString nomeDocumento(int modelo)
{
    // Model 55 takes the default. The article matters: MensagemOcupada picks the ending of
    // "processada" or "processado" to agree with it.
    switch (modelo) {
    case 57: return QStringLiteral("O CT-e");
    case 58: return QStringLiteral("O MDF-e");
    default: return QStringLiteral("A nota");
    }
}

}  // namespace

QString OperacaoNFe::ProtocoloDaResposta() const
{
    const QString texto = QString::fromUtf8(resposta);
    // Left without the closing bracket so that an element with attributes matches too.
    // Cancellation, letter and closing share the event element.
    const QLatin1String elemento = tipo == TipoOperacao::Inutilizacao ? QLatin1String("<retInutNFe")
                                   : tipo == TipoOperacao::Autorizacao ? QLatin1String("<protNFe")
                                                                       : QLatin1String("<retEvento");
    const qsizetype a = texto.indexOf(elemento);
    static const QRegularExpression re(QStringLiteral("<nProt>([^<]*)</nProt>"));
    // Searching from the answer element skips earlier protocols: with nProt 111 before retEvento
    // and 222 inside it, the result is 222. When the element is missing the search starts at 0 and
    // takes the first nProt of the document.
    const QRegularExpressionMatch m = re.match(texto, a < 0 ? 0 : a);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QString TextoOperacao(TipoOperacao t)
{
    for (const auto& r : kTextosOperacaoDiario)
        if (r.tipo == t)
            return QString::fromLatin1(r.texto);
    return QString();
}

QString LegendaOperacao(TipoOperacao t)
{
    // The captions carry accents, hence UTF-8 here, while the stored texts are plain ASCII and can
    // be read as Latin-1.
    for (const auto& r : kTextosOperacaoDiario)
        if (r.tipo == t)
            return QString::fromUtf8(r.legenda);
    return QString();
}

// The comparison is exact, case included. Callers in this journal turn an empty result into
// Autorizacao.
std::optional<TipoOperacao> LerOperacao(const QString& texto)
{
    for (const auto& r : kTextosOperacaoDiario)
        if (texto == QLatin1String(r.texto))
            return r.tipo;
    return std::nullopt;
}

DiarioOperacoes::DiarioOperacoes(QSqlDatabase conexao, int estacao, QString usuario)
    : m_db(std::move(conexao)), m_estacao(estacao), m_usuario(std::move(usuario))
{
}

DiarioOperacoes::~DiarioOperacoes()
{
    // Liberar erases from m_travas, which would invalidate the iterators of a loop over the member
    // itself, so the loop walks a copy. The try sits inside it so that one failed release doesn't
    // keep the others from being tried.
    const auto travas = m_travas;
    for (const Trava& t : travas) {
        try {
            Liberar(t.loja, t.numero, t.modelo);
        } catch (...) {
            // the session ends with the connection, and its locks with it
        }
    }
}

bool DiarioOperacoes::Travar(int loja, int numero, int modelo)
{
    // PostgreSQL counts repeated locks of one session and wants as many unlocks. Stopping here
    // keeps the count at one, so a single Liberar frees the number however many times Travar was
    // called.
    if (std::find(m_travas.begin(), m_travas.end(), Trava{loja, numero, modelo}) != m_travas.end())
        return true;
    // The "try" form answers at once instead of waiting, so a busy number turns into a refusal and
    // not a frozen window.
    const bool ok = funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(hashtext('nfe_operacoes_' || :pLoja), "
                                                     ":pNumero)"),
                                      chaveTravaDiario(loja, numero, modelo), m_db)
                        .toBool();
    if (ok)
        m_travas.push_back({loja, numero, modelo});
    return ok;
}

void DiarioOperacoes::Liberar(int loja, int numero, int modelo)
{
    const auto it = std::find(m_travas.begin(), m_travas.end(), Trava{loja, numero, modelo});
    // A number not in the list ends here without a query, so a TravaOperacao may end after the
    // lock was already given back by hand.
    if (it == m_travas.end())
        return;
    m_travas.erase(it);
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(hashtext('nfe_operacoes_' || :pLoja), :pNumero)"),
                      chaveTravaDiario(loja, numero, modelo), m_db);
}

bool DiarioOperacoes::NumeroEmUso(QSqlDatabase db, int loja, int numero, int modelo)
{
    // a lock of another backend on the number's key (the two-key form: objsubid 2)
    funcoes::Parametros p = chaveTravaDiario(loja, numero, modelo);
    // pg_locks shows the locks of the whole server, hence the filter on the current database. It
    // reports the keys as oid, and hashtext may be negative, so both sides are compared as oid.
    // The session left out is that of `db`: a lock this same program holds on another connection,
    // such as the journal's, counts as in use.
    return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_locks l WHERE l.locktype = 'advisory' AND l.granted "
                                            "AND l.objsubid = 2 AND l.database = (SELECT oid FROM pg_database WHERE datname = "
                                            "current_database()) AND l.classid = CAST(hashtext('nfe_operacoes_' || :pLoja) AS oid) "
                                            "AND l.objid = CAST(:pNumero AS oid) AND l.pid <> pg_backend_pid()"),
                             p, db)
               .toInt()
           > 0;
}

int DiarioOperacoes::ForaDasInutilizacoesAbertas(QSqlDatabase db, int loja, int numero, int modelo)
{
    // ranges may follow one another: stepped past one at a time
    for (;;) {
        // With open voidings 10 to 12 and 13 to 15, number 11 finds end 12 and becomes 13, then
        // finds 15 and becomes 16, which nothing covers and is returned. max() gives null when no
        // range matches. Each pass moves at least one number forward, so the loop ends once the
        // open ranges are behind it.
        const QVariant fim = funcoes::ValorSQL(
            QStringLiteral("SELECT max(COALESCE(numero_final, numero)) FROM nfe_operacoes WHERE loja = :pLoja AND modelo = "
                           ":pModelo AND tipo = :pTipo AND aberta = 'S' AND numero <= :pNumero AND COALESCE(numero_final, "
                           "numero) >= :pNumero"),
            {{QStringLiteral(":pLoja"), loja},
             {QStringLiteral(":pModelo"), modelo},
             {QStringLiteral(":pTipo"), TextoOperacao(TipoOperacao::Inutilizacao)},
             {QStringLiteral(":pNumero"), numero}},
            db);
        if (fim.isNull() || fim.toInt() < numero)
            return numero;
        numero = fim.toInt() + 1;
    }
}

int DiarioOperacoes::EstacaoNoNumero(int loja, int numero, int modelo)
{
    const auto o = Aberta(loja, numero, modelo);
    // Zero also covers a lock held with no open row starting at this number, for instance before
    // the holder has committed its row.
    return o ? o->estacao : 0;
}

QString DiarioOperacoes::MensagemOcupada(int loja, int numero, int modelo)
{
    // The station comes from the open row, as the lock itself doesn't tell it. With 0 the message
    // speaks of another station without a number.
    const int est = EstacaoNoNumero(loja, numero, modelo);
    const QString doc = nomeDocumento(modelo);
    const QString feminino = modelo == kModeloNFe ? QStringLiteral("a") : QStringLiteral("o");
    // The open row is this station's own: the lock is held by another of its windows or by another
    // station settling it, never "station N" told to station N itself.
    if (est && est == m_estacao)
        return QStringLiteral("%1 %2 está sendo processad%3 agora em outra janela ou estação (o pedido pendente é desta "
                              "estação): aguarde o fim e tente de novo.")
            .arg(doc)
            .arg(numero)
            .arg(feminino);
    return est ? QStringLiteral("%1 %2 está sendo processad%3 na estação %4.").arg(doc).arg(numero).arg(feminino).arg(est)
               : QStringLiteral("%1 %2 está sendo processad%3 em outra estação.").arg(doc).arg(numero).arg(feminino);
}

void DiarioOperacoes::Abrir(OperacaoNFe& op)
{
    // Makes a single number a range of one: number 120 with numeroFinal 0 becomes 120 to 120. The
    // overlap test below needs the end not to lie before the start.
    if (op.numeroFinal < op.numero)
        op.numeroFinal = op.numero;
    // Taken before the transaction, and by session, so the lock stays after the commit while the
    // request is out. A range locks its first number; its other numbers are covered by the test
    // for open rows.
    if (!Travar(op.loja, op.numero, op.modelo))
        throw EOperacaoOcupada(MensagemOcupada(op.loja, op.numero, op.modelo), EstacaoNoNumero(op.loja, op.numero, op.modelo));
    try {
        // A letter takes the store's letter lock before its transaction opens, so that the
        // transaction's snapshot sees the letter another station recorded while this one waited.
        TravaCartasDiario cartas(m_db, op.tipo == TipoOperacao::CartaCorrecao ? std::optional<int>(op.loja) : std::nullopt);
        funcoes::EmTransacao(m_db, [&] {
            QSqlQuery q(m_db);
            // Two ranges overlap when each starts no later than the other ends. An open voiding 10
            // to 20 stops a request for 15 (10 <= 15 and 20 >= 15) and lets 21 to 25 through (20 <
            // 21). The kind isn't filtered, so a pending request of one kind also holds back the
            // others.
            funcoes::Executa(q,
                             QStringLiteral("SELECT numero, tipo, COALESCE(estacao, 0) FROM nfe_operacoes WHERE loja = :pLoja "
                                            "AND modelo = :pModelo AND aberta = 'S' AND numero <= :pFim "
                                            "AND COALESCE(numero_final, numero) >= :pIni ORDER BY numero LIMIT 1"),
                             {{QStringLiteral(":pLoja"), op.loja},
                              {QStringLiteral(":pModelo"), op.modelo},
                              {QStringLiteral(":pIni"), op.numero},
                              {QStringLiteral(":pFim"), op.numeroFinal}});
            if (q.next()) {
                // The row's station goes into the text and into the exception, so the caller can
                // tell its own pending request from another station's.
                const int est = q.value(2).toInt();
                throw EOperacaoOcupada(
                    QStringLiteral("%1 %2 tem uma operação pendente (%3, %4). Resolva as pendências antes.")
                        .arg(nomeDocumento(op.modelo))
                        .arg(q.value(0).toInt())
                        .arg(LegendaOperacao(LerOperacao(q.value(1).toString()).value_or(TipoOperacao::Autorizacao)))
                        .arg(est == m_estacao ? QStringLiteral("desta estação") : QStringLiteral("estação %1").arg(est)),
                    est);
            }
            if (op.tipo == TipoOperacao::CartaCorrecao) {
                // read under the lock the letter's recording takes: no other station sends this sequence
                op.seqEvento = ProximaSequenciaCCe(op.loja, op.numero);
                // Two digits with a leading zero: sequence 3 ends the id in "03". The id is built
                // here because the sequence isn't known before this point, and a value the caller
                // had set is replaced.
                op.idEvento = QStringLiteral("ID110110%1%2").arg(op.chave).arg(op.seqEvento, 2, 10, QLatin1Char('0'));
            }
            QSqlQuery i(m_db);
            // The row goes in as open and "enviando". The opening time isn't among the columns
            // given, so it is read back with the pk and comes from the database. The cuts to 1000
            // and 60 characters apply to the row, while `op` keeps the full texts.
            funcoes::Executa(
                i,
                QStringLiteral("INSERT INTO nfe_operacoes (loja, modelo, numero, numero_final, serie, chave, tipo, seq_evento, "
                               "id_evento, texto, estacao, usuario, estado, aberta) VALUES (:pLoja, :pModelo, :pNumero, :pFim, "
                               ":pSerie, :pChave, :pTipo, :pSeq, :pId, :pTexto, :pEstacao, :pUsuario, :pEstado, 'S') "
                               "RETURNING pk, aberta_em"),
                {{QStringLiteral(":pLoja"), op.loja},
                 {QStringLiteral(":pModelo"), op.modelo},
                 {QStringLiteral(":pNumero"), op.numero},
                 {QStringLiteral(":pFim"), op.numeroFinal},
                 {QStringLiteral(":pSerie"), op.serie},
                 {QStringLiteral(":pChave"), op.chave},
                 {QStringLiteral(":pTipo"), TextoOperacao(op.tipo)},
                 {QStringLiteral(":pSeq"), op.seqEvento},
                 {QStringLiteral(":pId"), op.idEvento},
                 {QStringLiteral(":pTexto"), op.texto.left(1000)},
                 {QStringLiteral(":pEstacao"), m_estacao},
                 {QStringLiteral(":pUsuario"), m_usuario.left(60)},
                 {QStringLiteral(":pEstado"), kOperacaoEnviando}});
            i.next();
            op.pk = i.value(0).toLongLong();
            op.abertaEm = i.value(1).toDateTime();
            op.estacao = m_estacao;
            op.usuario = m_usuario;
            op.estado = kOperacaoEnviando;
        });
    } catch (...) {
        // Without this a refused request would keep its number locked for as long as the session
        // lives. The lock goes even if an earlier Travar took it, as the list keeps no count. On
        // success it stays held for the caller to give back. The bare throw keeps the exception's
        // type, and with it the station.
        Liberar(op.loja, op.numero, op.modelo);
        throw;
    }
}

int DiarioOperacoes::ProximaSequenciaCCe(int loja, int numero)
{
    // This lock belongs to the transaction, so a transaction must be open: outside one it would be
    // gone when the statement ends, and two stations could read the same sequence.
    funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('correcao_nfe.pk'), :pLoja)"),
                      {{QStringLiteral(":pLoja"), loja}}, m_db);
    // Highest sequence 2 gives 3. With no letters MAX is null and the outer COALESCE gives 0,
    // raised to 1 on return. Letters without a sequence count as 0 and also give 1.
    const int seq = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(COALESCE(seq_evento, 0)) + 1, 0) FROM correcao_nfe "
                                                     "WHERE numero_nota = :pNota AND loja = :pLoja"),
                                      {{QStringLiteral(":pNota"), numero}, {QStringLiteral(":pLoja"), loja}}, m_db)
                        .toInt();
    return seq <= 0 ? 1 : seq;
}

void DiarioOperacoes::Responder(const OperacaoNFe& op, int cStat, const QString& motivo, const QByteArray& resposta)
{
    // The test on `aberta` keeps a late answer from rewriting a row already closed; such an update
    // changes nothing and isn't reported. The row stays open, since only Fechar ends it.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nfe_operacoes SET estado = :pEstado, respondida_em = CURRENT_TIMESTAMP, "
                                       "cstat = :pcStat, motivo = :pMotivo, resposta = :pResposta "
                                       "WHERE pk = :pPk AND aberta = 'S'"),
                        {{QStringLiteral(":pEstado"), kOperacaoRespondida},
                         {QStringLiteral(":pcStat"), cStat},
                         {QStringLiteral(":pMotivo"), motivo.left(255)},
                         {QStringLiteral(":pResposta"), QString::fromUtf8(resposta)},
                         {QStringLiteral(":pPk"), op.pk}},
                        m_db);
}

std::vector<OperacaoNFe> DiarioOperacoes::Abertas(std::optional<int> loja, int modelo)
{
    QSqlQuery q(m_db);
    funcoes::Parametros p{{QStringLiteral(":pModelo"), modelo}};
    QString sql = QStringLiteral("SELECT ") + kColunasOperacaoDiario
                  + QStringLiteral(" FROM nfe_operacoes WHERE aberta = 'S' AND modelo = :pModelo");
    // An empty store leaves out the condition instead of binding a null, which no row would equal.
    if (loja) {
        sql += QStringLiteral(" AND loja = :wL");
        p.emplace_back(QStringLiteral(":wL"), *loja);
    }
    // pk breaks the tie between rows opened at the same instant, so the order stays stable between
    // reads.
    funcoes::Executa(q, sql + QStringLiteral(" ORDER BY aberta_em, pk"), p);
    std::vector<OperacaoNFe> out;
    while (q.next())
        out.push_back(lerOperacaoDiario(q));
    return out;
}

std::optional<OperacaoNFe> DiarioOperacoes::Aberta(int loja, int numero, int modelo)
{
    QSqlQuery q(m_db);
    // The number must equal the start of the row: an open voiding 10 to 20 is found at 10 and not
    // at 15. For a number inside a range, use the tests in Abrir or ForaDasInutilizacoesAbertas.
    funcoes::Executa(q,
                     QStringLiteral("SELECT ") + kColunasOperacaoDiario
                         + QStringLiteral(" FROM nfe_operacoes WHERE aberta = 'S' AND loja = :pLoja AND modelo = :pModelo "
                                          "AND numero = :pNumero"),
                     {{QStringLiteral(":pLoja"), loja}, {QStringLiteral(":pModelo"), modelo}, {QStringLiteral(":pNumero"), numero}});
    if (!q.next())
        return std::nullopt;
    return lerOperacaoDiario(q);
}

int DiarioOperacoes::Fechar(QSqlDatabase db, int loja, int numero, TipoOperacao tipo, const QString& estado, int modelo)
{
    QSqlQuery q(db);
    // Runs on the connection given, so a rollback of the recording also reopens the row. With
    // `aberta` null the row drops out of the queries here that look for 'S'. The kind is part of
    // the condition: closing a letter leaves a pending cancellation open.
    funcoes::Executa(q,
                     QStringLiteral("UPDATE nfe_operacoes SET aberta = NULL, estado = :pEstado, fechada_em = CURRENT_TIMESTAMP "
                                    "WHERE loja = :pLoja AND modelo = :pModelo AND numero = :pNumero AND tipo = :pTipo "
                                    "AND aberta = 'S'"),
                     {{QStringLiteral(":pEstado"), estado},
                      {QStringLiteral(":pLoja"), loja},
                      {QStringLiteral(":pModelo"), modelo},
                      {QStringLiteral(":pNumero"), numero},
                      {QStringLiteral(":pTipo"), TextoOperacao(tipo)}});
    // Zero means nothing was open, for instance on a second call. The number's lock isn't touched:
    // this static method has no access to m_travas, so the holder calls Liberar after the commit.
    return q.numRowsAffected();
}

}  // namespace nfedesk
