/*
 * Adds a supplier's payables to the registry form as a tab of sub-pages, each with its own
 * read-only grid and model. `grades_` and `modelos_` are filled in the same loop, so one sub-page
 * number indexes both. Tab changes lead to `Carregar`, which takes the supplier's code from the
 * form's controller and hands the sub-page's columns and query to its model. The controller's
 * update callback keeps the tab's enabled state in step with the record shown.
 */
#include "finance/receivables/ui/financeiro_fornecedor.h"

#include "finance/receivables/fornecedores.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "registries/ui/modelo_grade.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ContasReceber {

PaginaFinanceiroFornecedor::PaginaFinanceiroFornecedor(registries::FormRegistro& form, std::function<QDate()> hoje)
    : form_(form), hoje_(std::move(hoje))
{
    setObjectName(QStringLiteral("Financeiro"));
    auto* l = new QVBoxLayout(this);
    abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("cxPageControl1"));
    for (int aba = 0; aba < kAbasFinanceiroFornecedor; ++aba) {
        auto* grade = new QTableView;
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* modelo = new registries::ModeloGrade(grade);
        grade->setModel(modelo);
        connect(grade, &QTableView::doubleClicked, this, [this] { form_.MostrarCadastro(); });
        grades_.append(grade);
        modelos_.append(modelo);
        abas->addTab(grade, AbaFinanceiroFornecedor(aba).titulo);
    }
    l->addWidget(abas);
    // Must come before `habilitar` runs: `indexOf(this)` finds the page only once the form's tab
    // widget holds it.
    form.AdicionarPagina(QStringLiteral("Financeiro"), this);
    connect(abas, &QTabWidget::currentChanged, this, [this](int aba) {
        if (form_.Paginas()->currentWidget() == this) Carregar(aba);
    });
    // Entering the page starts at sub-page 0. `setCurrentIndex` signals only a real change, so
    // coming back from sub-page 2 loads through the handler above, while already being on 0 needs
    // the direct call.
    connect(form.Paginas(), &QTabWidget::currentChanged, this, [this](int i) {
        if (form_.Paginas()->widget(i) != this) return;
        if (abas->currentIndex() != 0) abas->setCurrentIndex(0);  // loads it
        else Carregar(0);
    });
    const auto habilitar = [this] {
        registries::ControladorRegistro& c = form_.Controlador();
        form_.Paginas()->setTabEnabled(form_.Paginas()->indexOf(this), !c.Editando() && c.Linhas() > 0 &&
                                                                            !c.Valor(QStringLiteral("codigo")).isNull());
    };
    // `AoAtualizar` holds a single callback, so the one already there is kept and called first;
    // plain assignment would drop the form's earlier handling.
    auto anterior = form.Controlador().AoAtualizar;
    form.Controlador().AoAtualizar = [anterior, habilitar] {
        if (anterior) anterior();
        habilitar();
    };
    habilitar();
}

// Without a code, or with a number outside the sub-pages, it returns and the model keeps what it
// had. `hoje_` is asked at each read, so the query gets the day of the read, not of the window's
// creation.
void PaginaFinanceiroFornecedor::Carregar(int aba)
{
    const QVariant codigo = form_.Controlador().Valor(QStringLiteral("codigo"));
    if (codigo.isNull() || aba < 0 || aba >= kAbasFinanceiroFornecedor) return;
    modelos_[aba]->Definir(AbaFinanceiroFornecedor(aba).colunas,
                           ConsultaFinanceiroFornecedor(aba, codigo.toInt(), hoje_(), form_.Controlador().Banco()));
}

}  // namespace ContasReceber
