#include "finance/payables/ui/produtos_conta.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace PagamentoContas {

bool CarregarProdutosConta(QSqlDatabase db, int lancamento, QSqlQueryModel* modelo)
{
    if (lancamento < 1) return false;
    const QVariant numero = funcoes::ValorSQL(QStringLiteral("SELECT numero FROM entrad3 WHERE pagar = :pPagar limit 1"),
                                              {{QStringLiteral(":pPagar"), lancamento}}, db);
    if (!numero.isValid()) {
        funcoes::Aviso(QStringLiteral("Essa conta não é uma entrada de prodtuos."));
        return false;
    }
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("select pk, codigo_produto, nome_produto, un, custo_un, qtd, custo_total from entrad2 "
                                    "where numero = :pNum order by pk"),
                     {{QStringLiteral(":pNum"), numero}});
    modelo->setQuery(std::move(q));
    const char* const titulos[] = {"pk", "Código", "Produto", "UN", "Custo", "QTD", "Total"};
    for (int c = 0; c < 7; ++c) modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    return true;
}

PaginasProdutos MontarPaginasProdutos(QWidget* janela, QWidget* principal)
{
    PaginasProdutos p;
    auto* pagina = new QWidget(janela);
    auto* v = new QVBoxLayout(pagina);
    p.grid = new QTableView(pagina);
    p.modelo = new QSqlQueryModel(janela);
    p.grid->setModel(p.modelo);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.voltar = new QPushButton(QStringLiteral("&Voltar"), pagina);
    v->addWidget(p.grid, 1);
    v->addWidget(p.voltar);
    p.paginas = new QStackedWidget(janela);
    p.paginas->addWidget(principal);
    p.paginas->addWidget(pagina);
    auto* raiz = new QVBoxLayout(janela);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(p.paginas);
    QStackedWidget* paginas = p.paginas;
    QObject::connect(p.voltar, &QPushButton::clicked, paginas, [paginas] { paginas->setCurrentIndex(0); });
    return p;
}

}  // namespace PagamentoContas
