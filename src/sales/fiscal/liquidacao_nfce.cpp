/*
 * Settles the NFC-e journal rows a station left open. The ids are listed first, without a lock;
 * then each row is read again under its lock, decided and committed in a transaction of its own,
 * so one failure does not undo the rows before it. The decision goes from the cheapest evidence to
 * the dearest: key and XML, posted sale, the authority's answer, cancellation. The result is
 * shared by the whole pass, and its daVenda lets at most one row be handed to the sale being
 * confirmed. The operator's text is built last, from the collected lines.
 */
#include "sales/fiscal/liquidacao_nfce.h"

#include "fiscal/framework/component/diarioenvio.h"
#include "fiscal/nfe/component/nfeutil.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/numbering/diario_nfce.h"
#include "platform/pg/pgdireto.h"
#include "sales/fiscal/nfce_venda.h"
#include "sales/posting/sql_venda.h"

#include <QBuffer>

namespace VendaFiscal {

using UFuncoesVendas::DocumentoFiscal;

namespace {

using UFuncoesVendas::sql::Int;
using UFuncoesVendas::sql::N;
using UFuncoesVendas::sql::Q;
using UFuncoesVendas::sql::Txt;

QString NomeLiquidacao(int numero, const QString& chave)
{
    return chave.isEmpty() ? QStringLiteral("NFC-e nº %1").arg(numero)
                           : QStringLiteral("NFC-e nº %1 (chave %2)").arg(numero).arg(chave);
}

// A row the pass took: what it holds, under its row lock.
struct LinhaAberta {
    int id = 0, serie = 0, numero = 0;
    // chave and xml may come empty from the row, and ChaveDoDiario may then fill them; dados is
    // the stored digest compared with the request's dadosVenda.
    QString situacao, chave, xml, dados;
    // The cancellation deadline is counted from here.
    QDateTime data;
    int vendaLancada = 0;  // the posted sale holding its key, 0 when none
};

// The key and the bytes sent of a number stored without them (a row of an earlier release): the
// component's journal of this folder may still hold its entry.
void ChaveDoDiario(RIDOzNFe& nfe, const QString& cnpj, LinhaAberta& l)
{
    // The series and number alone could belong to another CNPJ or model, so the four values must
    // match. Without a match the row stays keyless and LiquidarLinha closes it as refused.
    for (const TEntradaDiario& e : nfe.Diario().Pendentes())
        if (e.CNPJ == cnpj && e.Modelo == 65 && e.Serie == l.serie && e.Numero == l.numero) {
            // Key and XML are replaced together, so the XML is the one sent under that key.
            l.chave = e.Chave;
            l.xml = QString::fromUtf8(nfe.Diario().XMLEnviado(e.Chave));
            return;
        }
}

// The row's document handed to the sale confirmed again.
DocumentoFiscal DocumentoDaLinha(const LinhaAberta& l, DocumentoFiscal::Situacao situacao)
{
    // The protocol and the transmitted XML are left empty here; the authorised case adds them.
    DocumentoFiscal d;
    d.situacao = situacao;
    d.id = l.id;
    d.numero = l.numero;
    d.chave = l.chave;
    d.xmlGerado = l.xml;
    return d;
}

// One row, settled in the caller's transaction; the line says how.
LinhaLiquidacaoNFCe LiquidarLinha(QSqlDatabase db, RIDOzNFe& nfe, const PedidoLiquidacaoNFCe& p, LinhaAberta& l,
                                  ResultadoLiquidacaoNFCe& res)
{
    LinhaLiquidacaoNFCe linha;
    linha.numero = l.numero;
    // Filled in place and before the name is made, so the listed line and a document handed over
    // both carry the key found.
    if (l.chave.isEmpty()) ChaveDoDiario(nfe, p.cnpj, l);
    linha.chave = l.chave;
    const QString nome = NomeLiquidacao(l.numero, l.chave);
    // Settled is the assumption; the two outcomes that leave the row open set it back to false.
    linha.resolvida = true;
    if (l.chave.isEmpty() || l.xml.isEmpty()) {
        // stored before it could leave: nothing of it reached the authority
        AtualizarDocumentoNFCe(db, l.id, kNFCeRecusado);
        linha.desfecho = nome + QStringLiteral(": não chegou a ser enviada; o número será inutilizado.");
        return linha;
    }
    // A posted sale settles the row without asking the authority. The row is updated before the
    // component's pending entry is closed, so an update that raises leaves that entry pending.
    if (l.vendaLancada > 0) {
        DadosDocumentoNFCe dados;
        dados.numeroVenda = l.vendaLancada;
        AtualizarDocumentoNFCe(db, l.id, kNFCeFechado, dados);
        nfe.FecharPendente(l.chave);
        linha.desfecho = nome + QStringLiteral(": está na venda nº %1.").arg(l.vendaLancada);
        return linha;
    }
    // The request runs with the row still locked, which makes a concurrent pass skip this row
    // instead of settling it twice.
    const ConsultaNFCe c = ConsultarNFCe(nfe, l.chave);
    // The last condition keeps a second row with the same digest from being handed over too: the
    // first one found sets res.daVenda, and the next, if authorised, is cancelled.
    const bool daVenda = !p.dadosVenda.isEmpty() && l.dados == p.dadosVenda && !res.daVenda;
    // 30 * 60 = 1800 seconds: a row dated 14:10 gives 14:40. The deadline is told to the operator;
    // it does not stop the pass from trying a cancellation later.
    const QDateTime prazo = l.data.addSecs(kMinutosCancelamentoNFCe * 60);
    if (!c.respondida) {
        linha.resolvida = false;
        if (daVenda) {
            // Sent, outcome unknown: this sale goes the contingency way with it, and the resend
            // cancels it if it turns out authorised; a second number of the sale never leaves.
            DocumentoFiscal d = DocumentoDaLinha(l, DocumentoFiscal::Situacao::SemResposta);
            d.mensagem = c.erro;
            AtualizarDocumentoNFCe(db, l.id, kNFCeSemResposta);
            res.daVenda = d;
            linha.resolvida = true;
            linha.desfecho = nome + QStringLiteral(": a SEFAZ não respondeu à consulta (%1); esta venda segue em "
                                                   "contingência e a nota será cancelada se tiver sido autorizada.")
                                        .arg(c.erro);
            return linha;
        }
        // Nothing is written to the row, so it stays open as it was for the next pass.
        linha.prazo = prazo;
        linha.desfecho = nome + QStringLiteral(": a consulta à SEFAZ falhou (%1); se estiver autorizada, cancele-a até %2.")
                                    .arg(c.erro, prazo.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        return linha;
    }
    // Must come before the test below: a cancelled document has autorizada false as well and would
    // be recorded as refused.
    if (c.cancelada) {
        AtualizarDocumentoNFCe(db, l.id, kNFCeCancelado);
        nfe.FecharPendente(l.chave);
        linha.desfecho = nome + QStringLiteral(": já estava cancelada na SEFAZ.");
        return linha;
    }
    // A denied document and a key the authority does not know both end here, told apart in the
    // list by the cStat.
    if (!c.autorizada) {
        AtualizarDocumentoNFCe(db, l.id, kNFCeRecusado);
        nfe.FecharPendente(l.chave);
        linha.desfecho = nome + QStringLiteral(": a SEFAZ não a autorizou (%1); o número será inutilizado.").arg(c.cStat);
        return linha;
    }
    // Without the protocol's XML there is no processed document to build, and the cancellation
    // below falls back to the signed XML.
    const QString proc = c.protNFe.isEmpty()
                             ? QString()
                             : QString::fromUtf8(MontarNFeProc(l.xml.toUtf8(), c.protNFe, c.versao));
    if (daVenda) {
        DocumentoFiscal d = DocumentoDaLinha(l, DocumentoFiscal::Situacao::Autorizado);
        d.protocolo = c.protocolo;
        d.xmlTransmitido = proc;
        DadosDocumentoNFCe dados;
        dados.protocolo = c.protocolo;
        dados.xmlRetorno = proc;
        AtualizarDocumentoNFCe(db, l.id, kNFCeAutorizado, dados);
        // this program's posting holds it from here
        ArrendarDocumentoNFCe(db, l.id);
        // From here on the remaining rows cannot be taken for this sale. The component's pending
        // entry is not closed in this case, since no posted sale holds the key yet.
        res.daVenda = d;
        linha.desfecho = nome + QStringLiteral(": autorizada pela SEFAZ; entregue a esta venda, confirmada de novo.");
        return linha;
    }
    QString recusa, evento;
    // A failed request is turned into a refusal text. If it escaped, the transaction would roll
    // back and the protocol just learnt would not be recorded.
    try {
        evento = CancelarNFCeAutorizada(nfe, proc.isEmpty() ? l.xml : proc, &recusa);
    } catch (const std::exception& e) {
        recusa = QString::fromUtf8(e.what());
    }
    if (!recusa.isEmpty()) {
        DadosDocumentoNFCe dados;
        dados.protocolo = c.protocolo;
        dados.xmlRetorno = proc;
        AtualizarDocumentoNFCe(db, l.id, kNFCeAutorizado, dados);
        linha.resolvida = false;
        linha.prazo = prazo;
        linha.desfecho = nome + QStringLiteral(": autorizada sem venda e o cancelamento falhou (%1); cancele-a até %2.")
                                    .arg(recusa, prazo.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        return linha;
    }
    // The stored return is the cancellation event here, not the processed document.
    DadosDocumentoNFCe dados;
    dados.protocolo = c.protocolo;
    dados.xmlRetorno = evento;
    AtualizarDocumentoNFCe(db, l.id, kNFCeCancelado, dados);
    nfe.FecharPendente(l.chave);
    linha.desfecho = nome + QStringLiteral(": autorizada sem venda; foi cancelada.");
    return linha;
}

}  // namespace

bool EmTransacaoNFCe(QSqlDatabase db, const std::function<bool()>& f)
{
    // Read committed lets the locking SELECT judge a row by its latest committed version; a
    // stricter level would raise an error on a row changed meanwhile.
    pgdireto::Executa(db, QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    try {
        // The result of f does not decide the transaction: false is committed too, and an
        // exception is what rolls back.
        const bool r = f();
        pgdireto::Executa(db, QStringLiteral("COMMIT"));
        return r;
    } catch (...) {
        // On a lost connection the ROLLBACK fails as well; its error is dropped so that the caller
        // gets the original one.
        try {
            pgdireto::Executa(db, QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

ConsultaNFCe ConsultarNFCe(RIDOzNFe& nfe, const QString& chave)
{
    ConsultaNFCe r;
    try {
        // The component is shared by the rows of a pass, so notes loaded for an earlier one are
        // dropped first.
        nfe.NotasFiscais().Clear();
        nfe.Consultar(chave, false);
    } catch (const std::exception& e) {
        r.erro = QString::fromUtf8(e.what());
        // an answer that says the key is unknown is an answer
        if (nfe.WebServices().Consulta().cStat != 217) return r;
    }
    TNFeConsulta& c = nfe.WebServices().Consulta();
    r.respondida = true;
    r.cStat = c.cStat;
    r.cancelada = RIDOzNFe::CstatCancelada(c.cStat);
    // a denied document holds a protocol too, and nothing of it can be cancelled
    const bool denegada = c.cStat == 110 || c.cStat == 301 || c.cStat == 302 || c.cStat == 303;
    // A key answered with 217 and no protocol is neither authorised nor cancelled; 110 with a
    // protocol is not authorised either.
    r.autorizada = !r.cancelada && !denegada && !c.Protocolo.isEmpty();
    r.protocolo = c.Protocolo;
    r.protNFe = c.Retorno().XMLprotNFe.toUtf8();
    r.versao = c.VersaoServico();
    return r;
}

// Counting an already cancelled document as success lets a repeat end well when the answer to the
// first cancellation was lost.
bool CancelamentoRegistrado(int cStat) { return cStat == 135 || cStat == 155 || RIDOzNFe::CstatCancelada(cStat); }

QString CancelarNFCeAutorizada(RIDOzNFe& nfe, const QString& xml, QString* recusa)
{
    // The event is made from the loaded notes, so the list must hold this document alone.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(xml.toUtf8());
    nfe.Cancelamento(kJustificativaContingenciaNFCe);
    const auto& evento = nfe.EventoNFe().Evento;
    // No event in the answer gives 0, which is not a registered code, and so the reason becomes
    // "cancelamento sem resposta".
    const int cStat = evento.Count() == 0 ? 0 : evento[0].RetInfEvento.cStat;
    if (!CancelamentoRegistrado(cStat)) {
        *recusa = evento.Count() == 0 ? QStringLiteral("cancelamento sem resposta")
                                      : QString::number(cStat) + QStringLiteral(" - ") + evento[0].RetInfEvento.xMotivo;
        return {};
    }
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    nfe.GravarStream(b);
    return QString::fromUtf8(b.data());
}

namespace {

// The operator's list of what the pass settled and what it left open.
QString TextoDaLiquidacao(const ResultadoLiquidacaoNFCe& res)
{
    // With no lines there is either a reading error to tell or nothing at all, and then the text
    // stays empty so the operator is not disturbed.
    if (res.linhas.empty())
        return res.erro.isEmpty() ? QString() : QStringLiteral("NFC-e pendentes desta estação: ") + res.erro;
    QStringList resolvidas, abertas;
    for (const auto& l : res.linhas) (l.resolvida ? resolvidas : abertas) << QStringLiteral("- ") + l.desfecho;
    QString t = QStringLiteral("NFC-e deixadas em aberto nesta estação (um programa parou enquanto a SEFAZ respondia):");
    if (!resolvidas.isEmpty()) t += QStringLiteral("\rResolvidas:\r") + resolvidas.join(QLatin1Char('\r'));
    if (!abertas.isEmpty())
        t += QStringLiteral("\rNão resolvidas (serão tentadas de novo):\r") + abertas.join(QLatin1Char('\r'));
    return t;
}

// The pass over the open rows, each in a transaction of its own.
ResultadoLiquidacaoNFCe LiquidarAbertas(QSqlDatabase db, RIDOzNFe& nfe, const PedidoLiquidacaoNFCe& p)
{
    ResultadoLiquidacaoNFCe res;
    const QString abertas = FiltroAbertasNFCe();
    std::vector<int> ids;
    // A list given but empty means there are no open rows and saves the query; an absent one makes
    // the pass read them.
    if (p.abertas) {
        ids = *p.abertas;
    } else {
        try {
            const auto r = Q(db, ListaAbertasNFCe(), {p.cnpj, N(p.estacao)});
            for (const auto& l : r.linhas) ids.push_back(Int(l[0]));
        } catch (const std::exception& e) {
            res.erro = QString::fromUtf8(e.what());
            return res;
        }
    }
    for (const int id : ids) {
        try {
            EmTransacaoNFCe(db, [&] {
                // The same filter is applied again because the row may have been settled or leased
                // since the ids were listed. SKIP LOCKED gives no row, without waiting, when
                // another transaction holds it. The subquery ignores sales whose lancado is 'N'
                // and gives 0 when no sale has the key.
                const auto r = Q(db,
                                 QStringLiteral("SELECT d.serie, d.numero, d.situacao, COALESCE(d.chave, ''), "
                                                "COALESCE(d.xml_assinado, ''), COALESCE(d.dados_venda, ''), to_char(d.data, "
                                                "'YYYY-MM-DD\"T\"HH24:MI:SS'), "
                                                "COALESCE((SELECT max(v.numero) FROM vendas1 v WHERE v.chave_nfce = "
                                                "d.chave AND v.lancado <> 'N'), 0) FROM nfce_documentos d WHERE d.id = "
                                                "$3::integer AND ") +
                                     abertas + QStringLiteral(" FOR UPDATE OF d SKIP LOCKED"),
                                 {p.cnpj, N(p.estacao), N(id)});
                if (!r.vazio()) {
                    const auto& x = r.linhas[0];
                    LinhaAberta l;
                    l.id = id;
                    l.serie = Int(x[0]);
                    l.numero = Int(x[1]);
                    l.situacao = Txt(x[2]);
                    l.chave = Txt(x[3]);
                    l.xml = Txt(x[4]);
                    l.dados = Txt(x[5]);
                    l.data = QDateTime::fromString(Txt(x[6]), Qt::ISODate);
                    // An unreadable date would leave the deadline invalid, so it counts from the
                    // moment of the pass.
                    if (!l.data.isValid()) l.data = p.agora;
                    l.vendaLancada = Int(x[7]);
                    res.linhas.push_back(LiquidarLinha(db, nfe, p, l, res));
                }
                return !r.vazio();
            });
        } catch (const std::exception& e) {
            // resolvida stays false, which lists the row among the unresolved, and the loop goes
            // on to the next id.
            LinhaLiquidacaoNFCe l;
            l.desfecho = QStringLiteral("Linha %1 do diário das NFC-e: %2").arg(id).arg(QString::fromUtf8(e.what()));
            res.linhas.push_back(l);
        }
    }
    return res;
}

}  // namespace

ResultadoLiquidacaoNFCe LiquidarNFCeEstacao(QSqlDatabase db, RIDOzNFe& nfe, const PedidoLiquidacaoNFCe& p)
{
    ResultadoLiquidacaoNFCe res = LiquidarAbertas(db, nfe, p);
    res.texto = TextoDaLiquidacao(res);
    return res;
}

}  // namespace VendaFiscal
