/*
 * Builds a read-only dialog that shows one sale: a form with its header on top and three tabs of
 * grids below. The constructor does all the work and runs its queries at once, so the window shows
 * the sale as it stood when opened. Header and grid values become text through textoVenda, while
 * gradeVenda turns a list of column descriptions into both the query's columns and the grid's
 * headings.
 */
#include "cash/recebimento/ui/frm_venda_titulo.h"

#include "cash/recebimento/venda_titulo.h"
#include "platform/currency.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace RecebimentoConta {

namespace {

// One grid column: coluna is the field's name in the part's table, titulo the heading shown, read
// as UTF-8 for its accents.
struct ColunaVenda {
    const char* coluna;
    const char* titulo;
    bool valor;  // money or quantity, shown "#,##0.00"
};

// A null gives an empty cell, not a zero amount. Money goes to Currency as text, so it does not
// pass through a double here, and valor is tested before the type, so it decides for numbers and
// dates alike.
QString textoVenda(const QVariant& v, bool valor)
{
    if (v.isNull()) return {};
    if (valor) return Currency::fromString(v.toString()).toStringBR(2, true);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

QTableWidget* gradeVenda(QSqlDatabase db, ParteVenda parte, int numero, std::initializer_list<ColunaVenda> colunas,
                         QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column count comes before the labels, since the table only labels columns it already
    // has.
    g->setColumnCount(static_cast<int>(colunas.size()));
    QStringList titulos, nomes;
    for (const auto& c : colunas) {
        titulos << QString::fromUtf8(c.titulo);
        nomes << QString::fromLatin1(c.coluna);
    }
    g->setHorizontalHeaderLabels(titulos);
    // Each returned row holds its values in the order of nomes, which is the order of colunas, so
    // one index c serves both.
    for (const QVariantList& linha : LinhasVendaTitulo(db, parte, numero, nomes)) {
        const int r = g->rowCount();
        g->insertRow(r);
        int c = 0;
        for (const auto& col : colunas) {
            auto* item = new QTableWidgetItem(textoVenda(linha[c], col.valor));
            if (col.valor) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c++, item);
        }
    }
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

TFrmRecebimentoConta4::TFrmRecebimentoConta4(QSqlDatabase db, int numero, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRecebimentoConta4"));
    setWindowTitle(QStringLiteral("Venda Número ") + QString::number(numero));
    auto* f = new QFormLayout;
    // The labels are created before the lookup, so when no sale has this number they exist and
    // stay empty.
    for (QLabel** l : {&emissao, &sub_total, &desconto, &total, &vendedor}) *l = new QLabel(this);
    f->addRow(QStringLiteral("Emissão"), emissao);
    f->addRow(QStringLiteral("Sub-Total"), sub_total);
    f->addRow(QStringLiteral("Desconto"), desconto);
    f->addRow(QStringLiteral("Total"), total);
    f->addRow(QStringLiteral("Vendedor"), vendedor);
    if (const auto v = CabecalhoVendaTitulo(db, numero)) {
        // The indexes follow the SELECT list of CabecalhoVendaTitulo; a change of order there must
        // be repeated here.
        emissao->setText(textoVenda(v->at(0), false));
        sub_total->setText(textoVenda(v->at(1), true));
        desconto->setText(textoVenda(v->at(2), true));
        total->setText(textoVenda(v->at(3), true));
        vendedor->setText(v->at(4).toString() + QStringLiteral(" - ") + v->at(5).toString());
    }
    auto* abas = new QTabWidget(this);
    produtos = gradeVenda(db, ParteVenda::Produtos, numero,
                          {{"codigo_produto", "Código", false}, {"nome_produto", "Produto", false}, {"un", "UN", false},
                           {"valor_un", "Valor UN", true}, {"qtd", "QTD", true}, {"valor_total", "Valor Total", true}},
                          abas);
    servicos = gradeVenda(db, ParteVenda::Servicos, numero,
                          {{"codigo_servico", "Código", false}, {"servico", "Serviço", false}, {"valor", "Valor UN", true},
                           {"qtd", "QTD", true}},
                          abas);
    parcelamento = gradeVenda(db, ParteVenda::Parcelas, numero,
                              {{"vencimento", "Vencimento", false}, {"valor", "Valor", true}}, abas);
    abas->addTab(produtos, QStringLiteral("Produtos"));
    abas->addTab(servicos, QStringLiteral("Servicos"));
    abas->addTab(parcelamento, QStringLiteral("Parcelamento"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(abas, 1);
    resize(700, 450);
}

}  // namespace RecebimentoConta
