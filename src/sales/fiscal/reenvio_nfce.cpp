/*
 * Settles the NFC-e whose outcome stayed open, in three phases: the unanswered sales of the pairs
 * are cancelled or voided, the contingency documents of the pairs are sent, and the open journal
 * rows outside the pairs are settled. Each phase lists its candidates without locks, then claims
 * them one by one in a transaction, so that stations can run passes side by side. The phases share
 * one component, whose results must be read before its next call, and the counters in `res`.
 */
#include "sales/fiscal/reenvio_nfce.h"

#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/pg/pgdireto.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/fiscal/envio_nfce.h"
#include "sales/fiscal/liquidacao_nfce.h"
#include "sales/fiscal/nfce_venda.h"
#include "invoicing/numbering/numeracao_nfce.h"
#include "sales/posting/sql_venda.h"

#include <QBuffer>

#include <functional>

namespace VendaFiscal {

namespace {

using UFuncoesVendas::sql::Int;
using UFuncoesVendas::sql::N;
using UFuncoesVendas::sql::Q;
using UFuncoesVendas::sql::Txt;
using pgdireto::Valor;

// Statuses of the pair's two sides.
constexpr int kReenvioPendente = 1, kReenvioErro = 2, kReenvioFeito = 5;

QString ChaveDoXMLReenvio(const QString& xml)
{
    // The search text is 7 characters long, so the key starts at p + 7 and its 44 digits follow.
    // XML without the mark, or empty, gives an empty key.
    const qsizetype p = xml.indexOf(QLatin1String("Id=\"NFe"));
    return p < 0 ? QString() : xml.mid(p + 7, 44);
}

struct ConsultaReenvio {
    bool autorizada = false, cancelada = false;
    QString protocolo;
};

ConsultaReenvio ConsultarReenvio(RIDOzNFe& nfe, const QString& chave)
{
    nfe.NotasFiscais().Clear();
    nfe.Consultar(chave, false);
    const TNFeConsulta& c = nfe.WebServices().Consulta();
    ConsultaReenvio r;
    r.cancelada = RIDOzNFe::CstatCancelada(c.cStat);
    // A cancelled document counts as authorised even without a protocol: its number was used, so
    // the callers must take the cancel branch and not try to void it.
    r.autorizada = !c.Protocolo.isEmpty() || r.cancelada;
    r.protocolo = c.Protocolo;
    return r;
}

// Voids one number of a series, once: a void already stored, or one the authority already holds
// (563, "Já existe pedido de Inutilização"), counts as done.
void InutilizarReenvio(QSqlDatabase db, RIDOzNFe& nfe, const QString& cnpj, int serie, int numero, int ano)
{
    const auto ja = Q(db,
                      QStringLiteral("SELECT 1 FROM nfce_documentos WHERE cnpj = $1::text AND modelo = 65 AND serie = "
                                     "$2::integer AND numero = $3::integer AND situacao = 'INUTILIZADO'"),
                      {cnpj, N(serie), N(numero)});
    if (!ja.vazio()) return;
    TNFeInutilizacao& i = nfe.WebServices().Inutilizacao();
    bool feito = false;
    try {
        nfe.Inutilizar(cnpj, kJustificativaContingenciaNFCe, ano, serie, numero, numero);
        feito = i.cStat == 102;
    } catch (const DURIvOReDedodadur& e) {
        // `i` refers to the component's own result, so its cStat can still be read after the
        // throw. The message is compared too, in upper case on both sides, for an error that
        // carries the text but not the code. Any other error goes on to the caller.
        if (i.cStat != 563 &&
            !e.Message().toUpper().contains(QStringLiteral("Já existe pedido de Inutilização").toUpper()))
            throw;
        feito = true;
    }
    if (!feito) throw ERIDOzNFeException(QStringLiteral("Número %1 não inutilizado: %2").arg(numero).arg(i.xMotivo));
    Q(db,
      QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, protocolo, motivo, xml) VALUES "
                     "($1::integer, $1::integer, $2, left($3, 100), $4)"),
      {N(numero), i.Protocolo, i.xMotivo, i.XML_ProcInutNFe});
    // The number may already have a journal row or none, and the upsert covers both. This is the
    // row that the check at the top finds next time.
    Q(db,
      QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, situacao) VALUES ($1::text, 65, "
                     "$2::integer, $3::integer, 'INUTILIZADO') ON CONFLICT (cnpj, modelo, serie, numero) DO UPDATE SET "
                     "situacao = 'INUTILIZADO', atualizado = CURRENT_TIMESTAMP"),
      {cnpj, N(serie), N(numero)});
}

int AnoDaChaveReenvio(const QString& chave, const QDateTime& agora)
{
    // The third and fourth digits of the key are the year: a key starting with 3525 gives 2025. An
    // empty key, or one without digits there, falls back to the year of the pass.
    bool ok = false;
    const int aa = chave.mid(2, 2).toInt(&ok);
    return ok ? 2000 + aa : agora.date().year();
}

// The outcome of a row: its new status, and the log text.
struct LinhaReenvio {
    int status = kReenvioPendente;
    QString log = QStringLiteral("SEM ERROS");
};

// `status` is what a lost connection gives back. With 3 before the attempt, such a failure gives 3
// again and any other message gives 2; both are among the statuses the next pass selects, so the
// row is tried again.
LinhaReenvio ErroReenvio(int status, const QString& mensagem)
{
    LinhaReenvio l;
    // A connection failure leaves the row as it was for the next pass.
    l.status = SemConexaoNFCe(mensagem) ? status : kReenvioErro;
    l.log = (QStringLiteral("Erro:") + QString(mensagem).replace(QStringLiteral("\r\n"), QStringLiteral(" "))).left(5000);
    return l;
}

// `coluna` is pasted into the SQL text, so it must be a column name fixed in the code; the values
// go as parameters.
void LogReenvio(QSqlDatabase db, int a, int b, const char* coluna, int status, const QString& log)
{
    Q(db,
      QStringLiteral("INSERT INTO log_vendas_nfce_off (numero_venda_sem_retorno, numero_venda_off, %1, data, log) VALUES "
                     "($1::integer, $2::integer, $3::integer, CURRENT_TIMESTAMP, $4)")
          .arg(QString::fromLatin1(coluna)),
      {N(a), N(b), N(status), log});
}

// The unanswered sale's document: cancelled when the authority has it, its number voided otherwise.
LinhaReenvio SemRetornoReenvio(QSqlDatabase db, RIDOzNFe& nfe, const PedidoReenvioNFCe& p, int a, ResultadoReenvioNFCe& res)
{
    const auto v = Q(db,
                     QStringLiteral("SELECT COALESCE(xml_gerado, ''), COALESCE(xml_cancelado, ''), "
                                    "COALESCE(protocolo_nfce, '') FROM vendas1 WHERE numero = $1::integer"),
                     {N(a)});
    const QString xml = Txt(v.linhas.at(0).at(0));
    const QString chave = ChaveDoXMLReenvio(xml);
    LinhaReenvio l;
    l.status = kReenvioFeito;
    // A stored cancellation event means the work was done before: the row goes to 5 without a
    // consultation.
    if (!Txt(v.linhas[0][1]).isEmpty()) return l;
    const ConsultaReenvio c = ConsultarReenvio(nfe, chave);
    if (c.autorizada) {
        if (Txt(v.linhas[0][2]).isEmpty() && !c.protocolo.isEmpty())
            Q(db, QStringLiteral("UPDATE vendas1 SET protocolo_nfce = $2, chave_nfce = $3 WHERE numero = $1::integer"),
              {N(a), c.protocolo, chave});
        // a document the authority already holds as cancelled (by another station's pass whose
        // recording was lost) is not cancelled again: the component takes its registered event,
        // which the sale keeps
        QString recusa;
        // A refusal is returned below, not thrown, so the caller releases the savepoint and the
        // protocol stored above stays.
        const QString evento = CancelarNFCeAutorizada(nfe, xml, &recusa);
        // cancelled by an event of another kind the consultation does not give back: closed as before
        if (!recusa.isEmpty() && !c.cancelada) return ErroReenvio(kReenvioErro, recusa);
        if (!evento.isEmpty())
            Q(db, QStringLiteral("UPDATE vendas1 SET xml_cancelado = $2 WHERE numero = $1::integer"), {N(a), evento});
        // An empty event keeps the xml_retorno already there: NULLIF turns it into null and
        // COALESCE falls back to the column.
        Q(db,
          QStringLiteral("UPDATE nfce_documentos SET situacao = 'CANCELADO', xml_retorno = COALESCE(NULLIF($2, ''), "
                         "xml_retorno), atualizado = CURRENT_TIMESTAMP WHERE chave = $1"),
          {chave, evento});
        ++res.canceladas;
    } else {
        // Series and number come from the key, at offsets 22 and 25: 001 and 000000123 there void
        // number 123 of series 1.
        InutilizarReenvio(db, nfe, p.cnpj, chave.mid(22, 3).toInt(), chave.mid(25, 9).toInt(),
                          AnoDaChaveReenvio(chave, p.agora));
        ++res.inutilizadas;
    }
    nfe.FecharPendente(chave);
    return l;
}

// The contingency document: sent exactly as signed (the journal consults first when it went out
// before), its answer stored in the re-post.
LinhaReenvio ContingenciaReenvio(QSqlDatabase db, RIDOzNFe& nfe, int b, ResultadoReenvioNFCe& res)
{
    const auto v = Q(db, QStringLiteral("SELECT COALESCE(xml_transmitido, '') FROM vendas1 WHERE numero = $1::integer"),
                     {N(b)});
    const QString xml = Txt(v.linhas.at(0).at(0));
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(xml.toUtf8());
    const ResultadoEnvioNFCe e = EnviarNFCeVenda(nfe, b);
    // The throw makes ParesReenvio roll back to its savepoint and record the error; the signed XML
    // stays in xml_transmitido for the next attempt.
    if (!e.autorizada()) throw ERIDOzNFeException(e.mensagem);
    // From here xml_transmitido holds the processed document in place of the signed one. Status 5
    // must be saved in the same transaction, or the next pass would load this XML for sending.
    Q(db,
      QStringLiteral("UPDATE vendas1 SET xml_transmitido = $2, protocolo_nfce = $3, chave_nfce = $4 WHERE numero = "
                     "$1::integer"),
      {N(b), QString::fromUtf8(e.nfeProc), e.protocolo, e.chave});
    Q(db,
      QStringLiteral("UPDATE nfce_documentos SET situacao = 'FECHADO', protocolo = $2, xml_retorno = $3, atualizado = "
                     "CURRENT_TIMESTAMP WHERE chave = $1"),
      {e.chave, e.protocolo, QString::fromUtf8(e.nfeProc)});
    nfe.FecharPendente(e.chave);
    ++res.enviadas;
    LinhaReenvio l;
    l.status = kReenvioFeito;
    return l;
}

// One phase over the pairs of a side: the candidates read, each claimed again under its lock.
void ParesReenvio(QSqlDatabase db, const PedidoReenvioNFCe& p, ResultadoReenvioNFCe& res, bool contingencia,
                  const std::function<LinhaReenvio(int a, int b)>& passo)
{
    const char* status = contingencia ? "id_status_venda_off" : "id_status_venda_sem_retorno";
    const QString juncao = contingencia ? QStringLiteral("numero_venda_off") : QStringLiteral("numero_venda_sem_retorno");
    const QString xml = contingencia ? QStringLiteral("xml_transmitido") : QStringLiteral("xml_gerado");
    // One filter serves both the listing and the claim, so a pair settled in between no longer
    // matches. The pattern skips 6 digits of the key (state, year and month) and captures the next
    // 14, the emitter's CNPJ. Status 5 is outside the list and 2 is inside, so failed rows come
    // back.
    const QString filtro = QStringLiteral(" FROM vendas_nfce_off o JOIN vendas1 v ON v.numero = o.%1 WHERE o.%2 IN (1, 2, "
                                          "3, 4) AND substring(v.%3 FROM 'Id=\"NFe[0-9]{6}([0-9]{14})') = $1::text")
                               .arg(juncao, QString::fromLatin1(status), xml) +
                           (contingencia ? QString() : QStringLiteral(" AND v.lancado = 'E'"));
    const auto pares = Q(db, QStringLiteral("SELECT o.numero_venda_sem_retorno, o.numero_venda_off") + filtro +
                                 QStringLiteral(" ORDER BY 1"),
                         {p.cnpj});
    for (const auto& par : pares.linhas) {
        const int a = Int(par[0]), b = Int(par[1]);
        try {
            EmTransacaoNFCe(db, [&] {
                const auto r = Q(db,
                                 QStringLiteral("SELECT o.%1") .arg(QString::fromLatin1(status)) + filtro +
                                     QStringLiteral(" AND o.numero_venda_sem_retorno = $2::integer AND "
                                                    "o.numero_venda_off = $3::integer FOR UPDATE OF o SKIP LOCKED"),
                                 {p.cnpj, N(a), N(b)});
                // Empty when another session holds the lock or has settled the pair since the
                // listing.
                if (r.vazio()) return false;
                ++res.pares;
                const int antes = Int(r.linhas[0][0]);
                LinhaReenvio l;
                // A failing row keeps what it wrote out of the pair's other rows: a savepoint.
                pgdireto::Executa(db, QStringLiteral("SAVEPOINT linha_reenvio"));
                try {
                    l = passo(a, b);
                    pgdireto::Executa(db, QStringLiteral("RELEASE SAVEPOINT linha_reenvio"));
                } catch (const std::exception& e) {
                    // After a failed statement PostgreSQL refuses everything else in the
                    // transaction until this rollback; without it neither the status nor the log
                    // below could be written. What the authority already did is not undone: the
                    // next pass can meet it as a 563 or as a cancelled document.
                    pgdireto::Executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT linha_reenvio"));
                    l = ErroReenvio(antes, QString::fromUtf8(e.what()));
                    ++res.erros;
                }
                // Status 1 needs no write: a pending row that lost its connection is only logged.
                if (l.status > kReenvioPendente)
                    Q(db,
                      QStringLiteral("UPDATE vendas_nfce_off SET %1 = $3::integer WHERE numero_venda_sem_retorno = "
                                     "$1::integer AND numero_venda_off = $2::integer")
                          .arg(QString::fromLatin1(status)),
                      {N(a), N(b), N(l.status)});
                LogReenvio(db, a, b, status, l.status, l.log);
                return true;
            });
        } catch (const std::exception&) {
            ++res.erros;
        }
    }
}

// Journal rows open over the limit: settled by what their sale holds and what the authority says.
void AbertosReenvio(QSqlDatabase db, RIDOzNFe& nfe, const PedidoReenvioNFCe& p, ResultadoReenvioNFCe& res)
{
    // RECUSADO rows are taken at once, the others only after minutosAbertos without a change: with
    // 30, a row updated 29 minutes ago still waits. Rows whose sale is in a pair are left to the
    // two phases before, whatever the pair's status.
    const auto linhas = Q(
        db,
        QStringLiteral("SELECT d.id FROM nfce_documentos d WHERE d.cnpj = $1::text AND d.modelo = 65 AND (d.situacao = "
                       "'RECUSADO' OR (d.situacao IN ('RESERVADO', 'ENVIANDO', 'AUTORIZADO', 'SEM_RESPOSTA') AND d.atualizado <= "
                       "CURRENT_TIMESTAMP - $2::integer * interval '1 minute')) AND NOT EXISTS (SELECT 1 FROM vendas_nfce_off o WHERE d.numero_venda IN "
                       "(o.numero_venda_sem_retorno, o.numero_venda_off)) AND NOT ") +
            ArrendadoAOutraSessaoNFCe(QStringLiteral("d")) + QStringLiteral(" ORDER BY d.id"),
        {p.cnpj, N(p.minutosAbertos)});
    for (const auto& linha : linhas.linhas) {
        const int id = Int(linha[0]);
        try {
            EmTransacaoNFCe(db, [&] {
                // The situation and the lease are tested again under the lock, since either may
                // have changed after the listing. The EXISTS compares the raw chave, so a null one
                // never matches a sale.
                const auto r = Q(db,
                                 QStringLiteral("SELECT d.situacao, d.serie, d.numero, COALESCE(d.chave, ''), "
                                                "COALESCE(d.xml_assinado, ''), EXISTS (SELECT 1 FROM vendas1 v WHERE "
                                                "v.chave_nfce = d.chave AND v.lancado <> 'N') FROM nfce_documentos d "
                                                "WHERE d.id = $1::integer AND d.situacao IN ('RECUSADO', 'RESERVADO', "
                                                "'ENVIANDO', 'AUTORIZADO', 'SEM_RESPOSTA') AND NOT ") +
                                     ArrendadoAOutraSessaoNFCe(QStringLiteral("d")) +
                                     QStringLiteral(" FOR UPDATE OF d SKIP LOCKED"),
                                 {N(id)});
                if (r.vazio()) return false;
                const auto& d = r.linhas[0];
                const QString situacao = Txt(d[0]), chave = Txt(d[3]), xml = Txt(d[4]);
                const int serie = Int(d[1]), numero = Int(d[2]);
                // The boolean arrives as the text "t". A sale not marked 'N' holds this key, so
                // the row is only closed and nothing is cancelled or voided.
                if (Txt(d[5]) == QLatin1String("t")) {
                    AtualizarDocumentoNFCe(db, id, kNFCeFechado);
                    nfe.FecharPendente(chave);
                    ++res.fechadas;
                    return true;
                }
                // AUTORIZADO needs no consultation; SEM_RESPOSTA and ENVIANDO with a key ask the
                // authority, which may hold the document although no answer was recorded.
                // RECUSADO, RESERVADO and unanswered rows without a key go on to be voided.
                const bool autorizada = situacao == kNFCeAutorizado ||
                                        ((situacao == kNFCeSemResposta || situacao == kNFCeEnviando) && !chave.isEmpty() &&
                                         ConsultarReenvio(nfe, chave).autorizada);
                if (autorizada) {
                    DadosDocumentoNFCe dados;
                    QString recusa;
                    dados.xmlRetorno = CancelarNFCeAutorizada(nfe, xml, &recusa);
                    // not registered: the row stays as it is for the next pass
                    if (!recusa.isEmpty()) throw std::runtime_error(recusa.toStdString());
                    AtualizarDocumentoNFCe(db, id, kNFCeCancelado, dados);
                    ++res.canceladas;
                } else {
                    // No situation is set in this branch because the upsert in InutilizarReenvio
                    // reaches this same row by CNPJ, model, series and number.
                    InutilizarReenvio(db, nfe, p.cnpj, serie, numero,
                                      chave.isEmpty() ? p.agora.date().year() : AnoDaChaveReenvio(chave, p.agora));
                    ++res.inutilizadas;
                }
                if (!chave.isEmpty()) nfe.FecharPendente(chave);
                return true;
            });
        } catch (const std::exception&) {
            ++res.erros;
        }
    }
}

}  // namespace

ResultadoReenvioNFCe ReenviarNFCe(QSqlDatabase db, RIDOzNFe& nfe, const PedidoReenvioNFCe& p)
{
    ResultadoReenvioNFCe res;
    // Each side of a pair has its own status, so a failed row in this phase does not hold back its
    // contingency document in the next. Errors of single rows only raise res.erros; an exception
    // while listing candidates ends the pass.
    ParesReenvio(db, p, res, false, [&](int a, int) { return SemRetornoReenvio(db, nfe, p, a, res); });
    ParesReenvio(db, p, res, true, [&](int, int b) { return ContingenciaReenvio(db, nfe, b, res); });
    AbertosReenvio(db, nfe, p, res);
    return res;
}

}  // namespace VendaFiscal
