/*
 * Reads a customer's row and a summary of the open receivables from the database, lays both out as
 * an HTML page, prints that page to a PDF in the temporary folder and opens it in the desktop's
 * viewer. ConsultaCadastroCliente drives the whole chain; the steps share no state beyond the
 * CartaoCliente value and the reference day passed along. The reading step has to come first, and
 * its encontrado flag must be checked before rendering, since the later steps do not look at it.
 */
#include "shell/principal/ferramentas/cartao_cliente.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QUrl>

namespace shell {

// Two queries fill the card: the registry row, then a single aggregate row over the instalments
// still marked 'N' in recebido. With no customer row it returns early, leaving encontrado false
// and the totals at zero.
CartaoCliente LerCartaoCliente(QSqlDatabase db, int codigo, const QDate& hoje)
{
    CartaoCliente c;
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo,  nome, endereco,  numero, bairro, cep, complemento,  nome_cidade,  "
                                    "nome_estado, telefone, cpf, rg,  nascimento, nome_empresa, telefone_empresa,  "
                                    "nome_conjuge, limite, situacao, obs, autoriza1, autoriza2, obs2_clientes FROM "
                                    "clientes WHERE codigo = :pCod"),
                     {{QStringLiteral(":pCod"), codigo}});
    if (!q.next()) return c;
    c.encontrado = true;
    // The record keeps the field values of the current row, so the card stays usable after the
    // query object is gone.
    c.cliente = q.record();
    // Overdue means a due date on or before the day.
    QSqlQuery r(db);
    // The CTE binds the day once and gives it a date type, so subtracting vencimento yields whole
    // days. An instalment due on the day itself counts as overdue with 0 days; a null vencimento
    // falls in neither group. The coalesce calls turn the null sum of an empty group into 0.
    funcoes::Executa(r,
                     QStringLiteral("with p as (select cast(:pData as date) as d) select "
                                    "count(*) filter (where vencimento <= p.d), "
                                    "coalesce(sum(valor) filter (where vencimento <= p.d), 0), "
                                    "coalesce(sum(p.d - vencimento) filter (where vencimento <= p.d), 0), "
                                    "count(*) filter (where vencimento > p.d), "
                                    "coalesce(sum(valor) filter (where vencimento > p.d), 0) "
                                    "from receber, p where codigo_cliente = :pCod and recebido = 'N'"),
                     {{QStringLiteral(":pData"), hoje}, {QStringLiteral(":pCod"), codigo}});
    if (r.next()) {
        c.qtdVencidas = r.value(0).toLongLong();
        c.valorVencido = r.value(1).toDouble();
        c.dias = r.value(2).toLongLong();
        c.qtdVencer = r.value(3).toLongLong();
        c.valorVencer = r.value(4).toDouble();
        // With hoje on 10 March and open instalments due on 1 and 10 March, dias is 9 + 0 = 9 and
        // the average 9 / 2 = 4.5. The divisor of 1 avoids dividing by zero when nothing is
        // overdue.
        c.mediaDiasAtraso = double(c.dias) / double(c.qtdVencidas > 0 ? c.qtdVencidas : 1);
    }
    return c;
}

QString HtmlCartaoCliente(const CartaoCliente& c, const QDate& hoje)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Escaping keeps characters such as < or & in registry text from being read as markup. A null
    // column gives an empty string.
    auto v = [&](const char* coluna) { return c.cliente.value(QLatin1String(coluna)).toString().toHtmlEscaped(); };
    auto linha = [](const QString& rotulo, const QString& valor) {
        // Both values go into one arg call on purpose: chained calls would also replace a "%2"
        // that happened to stand inside the first value.
        return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(rotulo, valor);
    };
    // Brazilian format whatever the system locale: 1234.5 prints as 1.234,50.
    auto moeda = [&](double x) { return br.toString(x, 'f', 2); };
    QString h = QStringLiteral("<h2>Ficha do Cliente</h2><p>Emitida em %1</p><table cellpadding='3'>")
                    .arg(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    h += linha(QStringLiteral("Código"), v("codigo"));
    h += linha(QStringLiteral("Nome"), v("nome"));
    h += linha(QStringLiteral("Endereço"), v("endereco") + QStringLiteral(", ") + v("numero") + QStringLiteral(" ") +
                                              v("complemento"));
    h += linha(QStringLiteral("Bairro"), v("bairro"));
    h += linha(QStringLiteral("Cidade"), v("nome_cidade") + QStringLiteral(" - ") + v("nome_estado") +
                                            QStringLiteral("  CEP ") + v("cep"));
    h += linha(QStringLiteral("Telefone"), v("telefone"));
    h += linha(QStringLiteral("CPF / RG"), v("cpf") + QStringLiteral(" / ") + v("rg"));
    h += linha(QStringLiteral("Nascimento"),
               c.cliente.value(QStringLiteral("nascimento")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    h += linha(QStringLiteral("Empresa"), v("nome_empresa") + QStringLiteral("  ") + v("telefone_empresa"));
    h += linha(QStringLiteral("Cônjuge"), v("nome_conjuge"));
    h += linha(QStringLiteral("Limite"), moeda(c.cliente.value(QStringLiteral("limite")).toDouble()));
    h += linha(QStringLiteral("Situação"), v("situacao"));
    h += linha(QStringLiteral("Autorizados"), v("autoriza1") + QStringLiteral("  ") + v("autoriza2"));
    h += linha(QStringLiteral("Observações"), v("obs") + QStringLiteral(" ") + v("obs2_clientes"));
    h += QStringLiteral("</table><h3>Contas em aberto</h3><table cellpadding='3'>");
    h += linha(QStringLiteral("Parcelas vencidas"), QString::number(c.qtdVencidas));
    h += linha(QStringLiteral("Valor vencido"), moeda(c.valorVencido));
    h += linha(QStringLiteral("Parcelas a vencer"), QString::number(c.qtdVencer));
    h += linha(QStringLiteral("Valor a vencer"), moeda(c.valorVencer));
    h += linha(QStringLiteral("Média de dias em atraso"), br.toString(c.mediaDiasAtraso, 'f', 1));
    h += QStringLiteral("</table>");
    return h;
}

bool GravarCartaoClientePdf(const CartaoCliente& c, const QDate& hoje, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    if (!pdf.setPageSize(QPageSize(QPageSize::A4))) return false;
    pdf.setTitle(QStringLiteral("Ficha do Cliente"));
    QTextDocument doc;
    doc.setHtml(HtmlCartaoCliente(c, hoje));
    doc.print(&pdf);
    // The size decides success because the file may already exist, empty, before the writer
    // starts, as it does when GravarCartaoClienteParaVer calls.
    return QFileInfo(arquivo).size() > 0;
}

QString GravarCartaoClienteParaVer(const CartaoCliente& c, const QDate& hoje, int codigo)
{
    // the temporary folder is every user's: the card goes into a file made new for it, readable by
    // this user only, never through a name fixed in advance that another could have placed there
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("ficha_cliente_%1-XXXXXX.pdf").arg(codigo)));
    // The file must outlive this object, because the viewer opens it after the function has
    // returned.
    f.setAutoRemove(false);
    if (!f.open()) return {};
    // The real name exists only once open has replaced the XXXXXX part; closing then lets the PDF
    // writer reopen the file by that name.
    const QString arquivo = f.fileName();
    f.close();
    if (GravarCartaoClientePdf(c, hoje, arquivo)) return arquivo;
    // With automatic removal off, a failed card has to be deleted here or an unusable file would
    // stay behind.
    QFile::remove(arquivo);
    return {};
}

void ConsultaCadastroCliente(QSqlDatabase db, int codigo)
{
    // The day is taken once, so the overdue totals and the printed issue date agree even when
    // midnight passes in between.
    const QDate hoje = QDate::currentDate();
    const CartaoCliente c = LerCartaoCliente(db, codigo, hoje);
    if (!c.encontrado) {
        funcoes::Alerta(QStringLiteral("Cliente %1 não encontrado.").arg(codigo));
        return;
    }
    const QString arquivo = GravarCartaoClienteParaVer(c, hoje, codigo);
    if (arquivo.isEmpty()) {
        funcoes::Erro(QStringLiteral("Não foi possível gravar a ficha do cliente em %1.").arg(QDir::tempPath()));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

}  // namespace shell
