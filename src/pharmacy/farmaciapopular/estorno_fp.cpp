/*
 * Reverses an authorised sale at the service and handles the linked coupon's lines, printer bytes
 * and file name. EstornarFP rebuilds the request from the farmacia_popular row and its sale, calls
 * the service and marks the row only after an accepted answer. The coupon path is separate:
 * LinhasCupomVinculado splits the service's text into lines, which ImprimirCupomVinculado sends to
 * the printer as built by BytesCupomVinculado.
 */
#include "pharmacy/farmaciapopular/estorno_fp.h"

#include "pharmacy/farmaciapopular/solicitacao_fp.h"

#include "platform/settings.h"
#include "shell/charprinter.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSqlQuery>

namespace farmacia::popular {

namespace {

// Centres the text and always returns exactly largura characters. "ABC" in 48 gets (48 - 3) / 2 =
// 22 blanks before and 23 after; a longer text gets none before it and is cut at the width.
QString centro(const QString& texto, int largura)
{
    const QString t = texto.trimmed();
    const int antes = std::max(0, int((largura - t.size()) / 2));
    return (QString(antes, QLatin1Char(' ')) + t).leftJustified(largura, QLatin1Char(' '), true);
}

QString semPontuacaoCnpj(QString s)
{
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char('-'));
    return s;
}

}  // namespace

// Reports through the result, not by throwing: estornado tells whether the reversal was accepted
// and marked, and mensagem holds the text to show in either case.
ResultadoEstornoFP EstornarFP(QSqlDatabase db, ClienteFP& cliente, int estacao, int loja, int pk)
{
    ResultadoEstornoFP r;
    try {
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("SELECT numero_cupom, COALESCE(numero_autorizacao, '') FROM farmacia_popular WHERE pk = :pPK"),
                         {{QStringLiteral(":pPK"), pk}});
        if (!q.next()) throw EServicoFP(QStringLiteral("Transação não encontrada"));
        // Both values are copied out now because the same query object runs another statement
        // further down.
        const int cupom = q.value(0).toInt();
        const QString autorizacao = q.value(1).toString();
        const int vendedor = funcoes::ValorSQL(QStringLiteral("SELECT codigo_vendedor FROM vendas1 WHERE numero = :pN"),
                                               {{QStringLiteral(":pN"), cupom}}, db)
                                 .toInt();
        // The credentials are those of the seller recorded on the sale, so that seller's CPF and
        // programme password must still be on file when the reversal is asked for.
        const CredenciaisFP cred = LerCredenciais(db, estacao, loja, vendedor);
        QList<ObjetoFP> meds;
        // Only the sale's lines marked fp = 'S' are returned, in the order they were recorded,
        // with the units dispensed as the quantity given back.
        funcoes::Executa(q, QStringLiteral("SELECT codigo_produto, qtd_comprimidos FROM vendas2 WHERE numero = :pN AND fp = 'S' "
                                           "ORDER BY pk"),
                         {{QStringLiteral(":pN"), cupom}});
        // each medicine by the bar code its authorisation was asked with
        while (q.next())
            meds << ObjetoFP(QStringLiteral("MedicamentoDTO"))
                        .texto(QStringLiteral("coCodigoBarra"), CodigoBarraFP(db, q.value(0).toLongLong()))
                        .numero(QStringLiteral("qtDevolvida"), Decimal::fromString(q.value(1).toString()));
        const QString cnpj = semPontuacaoCnpj(
            funcoes::ValorSQL(QStringLiteral("SELECT emitente_cnpj FROM parametros_nota WHERE estacao = :pE AND loja = :pL"),
                              {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}}, db)
                .toString());
        const ObjetoFP pedido = ObjetoFP(QStringLiteral("EstornoDTO"))
                                    .lista(QStringLiteral("arrMedicamentoDTO"), meds)
                                    .texto(QStringLiteral("nuAutorizacao"), autorizacao)
                                    .texto(QStringLiteral("nuCnpj"), cnpj);
        const ObjetoFP resposta = cliente.Chamar(QStringLiteral("executarEstorno"), pedido, cred);
        const QString codigo = resposta.texto(QStringLiteral("inSituacaoEstorno"));
        // "00E" and "01E" are the accepted codes. Any other returns with estornado false and
        // leaves the row unmarked, so the reversal can be asked for again.
        if (codigo != QLatin1String("00E") && codigo != QLatin1String("01E")) {
            r.mensagem = QStringLiteral("Código do erro: ") + codigo + QStringLiteral("\rMensagem Erro: ") +
                         resposta.texto(QStringLiteral("descMensagemErro"));
            return r;
        }
        // reversed at the service: a mark whose commit's answer was lost is read back, since the
        // service refuses a second reversal and the row would never be marked
        funcoes::EmTransacaoConferida(
            db,
            [&] {
                // Comes after the service's acceptance on purpose: marking first would show a sale
                // as reversed even when the service then refused it.
                funcoes::Executa(q, QStringLiteral("UPDATE farmacia_popular SET estornada = 'S' WHERE pk = :pPK"),
                                 {{QStringLiteral(":pPK"), pk}});
            },
            [&] {
                return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(estornada, 'N') FROM farmacia_popular WHERE pk = :pPK"),
                                         {{QStringLiteral(":pPK"), pk}}, db)
                           .toString() == QLatin1String("S");
            });
        // Reached only when the mark is known to stand; a failure to write it goes to the handler
        // below and leaves estornado false.
        r.estornado = true;
        r.mensagem = QStringLiteral("Estorno Efetuado com Sucesso");
    } catch (const std::exception& e) {
        // reversed at the service, its mark not known to stand: never told as a problem to reverse again
        r.mensagem = funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu Algum Problema Durante o Estorno"),
            {QStringLiteral("o estorno da transação era gravado"), QStringLiteral("ele foi gravado"),
             QStringLiteral("a transação na lista do Farmácia Popular"), QStringLiteral("estornar de novo"),
             QStringLiteral("O Farmácia Popular já estornou a transação e recusa um segundo estorno.")});
    }
    return r;
}

// The service separates the lines with '@'. Blanks at the start of each are dropped, those at the
// end stay, and empty pieces are kept as blank lines: "A@ B@@C" gives "A", "B", "" and "C".
QStringList LinhasCupomVinculado(const QString& cupomVinculado)
{
    QStringList linhas;
    // Split would turn an empty text into one empty line; returning no lines lets Confirmar tell
    // that there is no coupon.
    if (cupomVinculado.trimmed().isEmpty()) return linhas;
    for (const QString& p : cupomVinculado.split(QLatin1Char('@'))) {
        qsizetype i = 0;
        while (i < p.size() && p.at(i) == QLatin1Char(' ')) ++i;
        linhas << p.mid(i);
    }
    return linhas;
}

QByteArray BytesCupomVinculado(const QStringList& linhas, const QString& porta)
{
    QByteArray b("\x1b@");
    // Only the first two characters of porta choose the extra bytes; any port other than "02" or
    // "03" gets none.
    if (porta.left(2) == QLatin1String("02")) b += QByteArray("\x1b\x21\x01", 3);
    else if (porta.left(2) == QLatin1String("03")) b += QByteArray("\x1b\x21\x09", 3);
    b += QByteArray(46, '-') + "\r\n\r\n";
    // Each line is fitted to 48 columns before FormaBytes converts it, so the width is counted in
    // characters, not in converted bytes.
    for (const QString& l : linhas) b += TCharPrinter::FormaBytes(centro(l, 48)) + "\r\n";
    b += "\r\n\r\n\r\n";
    b += "\x1bm";
    return b;
}

bool ImprimirCupomVinculado(const QStringList& linhas, const QString& porta, const QString& titulo)
{
    TCharPrinter p;
    if (!p.OpenDoc(titulo)) return false;
    const QByteArray bytes = BytesCupomVinculado(linhas, porta);
    // Latin-1 maps every byte to the one character of the same value, so the control bytes reach
    // SendData without being merged or replaced, as decoding them as UTF-8 could do.
    p.SendData(QString::fromLatin1(bytes));
    return p.CloseDoc();
}

// There is one file per station, COMPFP_3.CUP for station 3, so each coupon Confirmar writes
// replaces that station's previous one.
QString ArquivoCupomFP(int estacao)
{
    return QDir(platform::dataDir()).filePath(QStringLiteral("COMPFP_%1.CUP").arg(estacao));
}

}  // namespace farmacia::popular
