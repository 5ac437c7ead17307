/*
 * Lists conditionals and runs the commands on the selected one, with linhas_ holding the records
 * in the same order as the table's rows. Carregar fills both, from the period and filter or, while
 * clientePesquisado_ is set, from that customer alone. Commands that may change a row copy its
 * number, do the work, reload and return to the number through irPara. Buttons, menu rows and the
 * shortcuts in Tecla all end in the same methods, so these check for a row themselves.
 */
#include "orders/ui/frm_manutencao_condicional.h"

#include "cash/contexto_caixa.h"
#include "orders/ui/frm_itens_condicional.h"
#include "orders/ui/grade_rascunho.h"
#include "reports/reportform.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace orders::ui {

// The base is built first and reads sessao.hoje, so moving sessao into the member afterwards is
// harmless. The order of the column titles is the order in which Carregar must supply its texts.
FrmManutencaoCondicional::FrmManutencaoCondicional(QSqlDatabase db, condicionais::SessaoCondicional sessao, QWidget* parent)
    : ListaManutencao({QStringLiteral("Todos"), QStringLiteral("Finalizados"), QStringLiteral("Em Aberto")},
                      {QStringLiteral("Lançamento"), QStringLiteral("Emissão"), QStringLiteral("Tipo"), QStringLiteral("Código"),
                       QStringLiteral("Cliente"), QStringLiteral("Código"), QStringLiteral("Vendedor"), QStringLiteral("Total"),
                       QStringLiteral("Total a Prazo"), QStringLiteral("Lançado"), QStringLiteral("Usuário"),
                       QStringLiteral("Venda"), QStringLiteral("Número Venda")},
                      sessao.hoje, parent),
      db_(db),
      sessao_(std::move(sessao))
{
    setWindowTitle(QStringLiteral("Manutenção de condicionais"));
    setObjectName(QStringLiteral("FrmManutencaoCondicional"));
    lista->setObjectName(QStringLiteral("GridCondicional1"));
    lista->setColumnWidth(4, 240);
    // Set before any command runs, since the reversal, the new posting and the products dialog all
    // receive this session.
    sessao_.formulario = QStringLiteral("Manutenção de Condicional - Estornar Condicional");
    // Held by its concrete type until usarInterlocutor has been called, because impressao only
    // keeps the base interface.
    auto impressora = std::make_unique<condicionais::ImpressoraCondicional>(db, sessao_.estacao, windowTitle());
    impressora->usarInterlocutor(platform::caixas());
    impressao = std::move(impressora);
    // The property tells the entry screen to start from the duplicate, so this must run after
    // Duplicar has prepared it.
    abrirInclusao = [] {
        shell::AbrirForm(QStringLiteral("TFrmInclusaoCondicional"), shell::vUserControl(),
                         QStringLiteral("Manutenção de Condicional - Botão duplicar"),
                         [](QWidget* w) { w->setProperty("vDuplicarCond", true); });
    };
    abrirRelatorioVendedores = [](const condicionais::VendedoresTercerizadosCondicional& d) {
        shell::AbrirForm(QStringLiteral("TFrmRelatorioVendedoresTercerizados"), shell::vUserControl(),
                         QStringLiteral("Manutenção de Condicional - Relatório de Vendedores Tercerizados"),
                         [d](QWidget* w) {
                             if (auto* c = w->findChild<QLineEdit*>(QStringLiteral("btnEdtCodVendedor"))) {
                                 // the partner's name beside the code, as when typed
                                 auto* r = qobject_cast<relatorios::ReportForm*>(w);
                                 // If the form is not a ReportForm, or it cannot fill the code,
                                 // the bare code is written without the name.
                                 if (!r || !r->preencherCodigo(c, d.codigoCliente)) c->setText(d.codigoCliente);
                             }
                             if (auto* c = w->findChild<QLineEdit*>(QStringLiteral("comissao"))) c->setText(QString::number(d.comissao));
                         },
                         true);
    };
    estornar = Botao(QStringLiteral("[Ctrl + E] - Estornar"));
    imprimir = Botao(QStringLiteral("[Ctrl + I] - Imprimir"));
    pesquisar = Botao(QStringLiteral("[F6] - Pesquisar"));
    opcoes = Botao(QStringLiteral("[F10] - Opções"));
    menu = new QMenu(opcoes);
    // Kept as a member so that AtualizarBotoes can enable and disable it with the row.
    lancar = menu->addAction(QStringLiteral("[Ctrl + L] - Lançar"), this, &FrmManutencaoCondicional::Lancar);
    menu->addAction(QStringLiteral("[F9] - &Produto"), this, &FrmManutencaoCondicional::Produtos);
    menu->addAction(QStringLiteral("[F2] - Duplicar Condicional"), this, &FrmManutencaoCondicional::Duplicar);
    menu->addAction(QStringLiteral("[Ctrl + O] - Observação"), this, &FrmManutencaoCondicional::Observacao);
    opcoes->setMenu(menu);
    connect(estornar, &QPushButton::clicked, this, &FrmManutencaoCondicional::Estornar);
    connect(imprimir, &QPushButton::clicked, this, &FrmManutencaoCondicional::Imprimir);
    connect(pesquisar, &QPushButton::clicked, this, &FrmManutencaoCondicional::Pesquisar);
    // a change of period or filter leaves the search's list (connected before the list's own reload)
    const auto deixarPesquisa = [this] { clientePesquisado_.clear(); };
    connect(ini, &QDateEdit::dateChanged, this, deixarPesquisa);
    connect(fim, &QDateEdit::dateChanged, this, deixarPesquisa);
    connect(filtro, &QButtonGroup::idClicked, this, deixarPesquisa);
    // Read once per window; it governs both the "Total a Prazo" column (index 8) and the products
    // dialog opened from here.
    const bool prazo = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_condicional"), db, sessao_.estacao)
                           .Logico(QStringLiteral("mostrar_preco_prazo"));
    lista->setColumnHidden(8, !prazo);
    mostrarPrazo_ = prazo;
    // Left to the end because AtualizarBotoes uses estornar and lancar without a null check, so
    // both must exist before the list starts.
    Iniciar();
}

void FrmManutencaoCondicional::Carregar()
{
    static const char* const letras[] = {"T", "F", "E"};
    const int id = filtro->checkedId();
    // A search ignores the period and the filter altogether. Without one, an id out of range, such
    // as the -1 of no checked button, falls back to "T".
    linhas_ = clientePesquisado_.isEmpty()
                  ? condicionais::ListarCondicionais(db_, De(), Ate(), QLatin1String(letras[id < 0 || id > 2 ? 0 : id]))
                  : condicionais::ListarCondicionaisDoCliente(db_, clientePesquisado_);
    std::vector<QStringList> textos;
    std::vector<QString> estados;
    for (const auto& l : linhas_) {
        textos.push_back({QString::number(l.numero), l.emissao.toString(QStringLiteral("dd/MM/yyyy")), l.tipo, l.codigoCliente,
                          l.nomeCliente, l.codigoVendedor, l.nomeVendedor, l.total.toStringBR(2, true),
                          l.totalPrazo.toStringBR(2, true), SimNao(l.lancado), l.usuario, SimNao(l.venda), l.numeroVenda});
        // The raw posted flag, one per row and in row order, goes along with the texts.
        estados.push_back(l.lancado);
    }
    Preencher(textos, estados);
}

// The pointer leads into linhas_ and dies at the next Carregar, so callers copy what they need
// before reloading. It is null when no row is current.
const condicionais::LinhaManutencaoCondicional* FrmManutencaoCondicional::Atual() const
{
    const int r = lista->currentRow();
    return r >= 0 && r < int(linhas_.size()) ? &linhas_[size_t(r)] : nullptr;
}

// A number that is not in the list leaves the current row as it is; the table takes the focus
// either way.
void FrmManutencaoCondicional::irPara(int numero)
{
    for (int r = 0; r < int(linhas_.size()); ++r)
        if (linhas_[size_t(r)].numero == numero) lista->setCurrentCell(r, 0);
    lista->setFocus();
}

void FrmManutencaoCondicional::AtualizarBotoes()
{
    const auto* l = Atual();
    // The two commands exclude each other: "S" allows only reversing, any other value only posting
    // again, and no row disables both.
    estornar->setEnabled(l && l->lancado == QLatin1String("S"));
    lancar->setEnabled(l && l->lancado != QLatin1String("S"));
}

void FrmManutencaoCondicional::Estornar()
{
    const auto* l = Atual();
    // Ctrl+E arrives here without passing through the button, so its enabled state is checked
    // again.
    if (!l || !estornar->isEnabled()) return;
    // Copied because Carregar replaces linhas_ and leaves l dangling.
    const int n = l->numero;
    // not read again over a connection that fell and could not be made again
    if (condicionais::Estornar(db_, n, sessao_, condicionais::ConfigCondicional::Ler(db_, sessao_.estacao), platform::caixas())
            .incerto)
        return;
    // Reached for every outcome but the uncertain one, so the row shows what the database now
    // holds even if nothing was reversed.
    Carregar();
    irPara(n);
}

void FrmManutencaoCondicional::Lancar()
{
    const auto* l = Atual();
    // Ctrl+L works even with the menu closed, so the action's state is the guard here.
    if (!l || !lancar->isEnabled()) return;
    const int n = l->numero;
    // The parameters are read afresh for each posting, so a change made while this window is open
    // counts.
    if (condicionais::LancarNovamente(db_, n, sessao_, condicionais::ConfigCondicional::Ler(db_, sessao_.estacao),
                                      platform::caixas())
            .incerto)
        return;
    Carregar();
    irPara(n);
}

void FrmManutencaoCondicional::Imprimir()
{
    const auto* l = Atual();
    if (!l) return;
    const int n = l->numero;
    impressao->Imprimir(n);
    // The sellers' report is a second step, offered whatever came of the print above, and only if
    // the parameter asks for it.
    if (!condicionais::ConfigCondicional::Ler(db_, sessao_.estacao).imprimirRelatorioVendedores) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja imprimir o Relatório de Vendedores Tercerizados?"))) return;
    // With no sellers' data for this conditional, nothing opens even after a yes.
    if (const auto d = condicionais::LerVendedoresTercerizados(db_, n); d && abrirRelatorioVendedores) abrirRelatorioVendedores(*d);
}

void FrmManutencaoCondicional::Pesquisar()
{
    const auto r = shell::ExecutarPesquisa(db_, condicionais::PesquisaCondicionais(), this, true);
    // A cancelled search leaves the list and any earlier search in force.
    if (!r) return;
    const int n = r->value(QStringLiteral("numero")).toInt();
    const QString cliente = r->value(QStringLiteral("codigo_cliente")).toString().trimmed();
    // Without a customer code there is no list to switch to, so the row is only selected if the
    // present list has it.
    if (cliente.isEmpty()) {
        irPara(n);
        return;
    }
    // Must be set before Carregar, which chooses its query by it.
    clientePesquisado_ = cliente;
    Carregar();
    irPara(n);
}

void FrmManutencaoCondicional::Produtos()
{
    const auto* l = Atual();
    if (!l) return;
    const int n = l->numero;
    {
        // Declared before the dialog, so it is destroyed after it; the block ends both before the
        // list is read again.
        condicionais::ItensCondicional itens(db_, n, sessao_);
        itens.usarInterlocutor(platform::caixas());
        FrmItensCondicional d(itens, mostrarPrazo_, this);
        // l is still valid here, as nothing has reloaded the list yet.
        d.setWindowTitle(d.windowTitle() + QStringLiteral(" - Cliente: ") + l->nomeCliente);
        // opened by a key: what is typed right behind it is the products' own
        funcoes::ExecutarModalDigitado(d);
    }
    Carregar();
    irPara(n);
}

void FrmManutencaoCondicional::Observacao()
{
    const auto* l = Atual();
    if (!l) return;
    condicionais::ObservacoesCondicional o = condicionais::LerObservacoesCondicional(db_, l->numero);
    // The dialog edits o.obs in place, or opens read-only when the notes may not be altered. Only
    // an accepted dialog is saved, and the list needs no reload because it has no notes column.
    if (DialogoObservacoes(this, o.obs, !o.alteravel))
        condicionais::GravarObservacoesCondicional(db_, l->numero, o.obs, platform::caixas());
}

void FrmManutencaoCondicional::Duplicar()
{
    // The row is passed on even when null, leaving that case to the called function. On failure
    // this window stays open and no entry screen appears.
    if (!condicionais::DuplicarCondicionalDaLista(db_, Atual(), sessao_, platform::caixas())) return;
    if (abrirInclusao) abrirInclusao();
    close();
}

bool FrmManutencaoCondicional::Tecla(QKeyEvent* e)
{
    // Other modifiers, such as the keypad's, are masked out so they do not spoil the exact
    // comparisons below.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = e->key();
    if (mods == Qt::ControlModifier && (k == Qt::Key_E || k == Qt::Key_L || k == Qt::Key_I || k == Qt::Key_O)) {
        if (k == Qt::Key_E) Estornar();
        if (k == Qt::Key_L) Lancar();
        if (k == Qt::Key_I) Imprimir();
        if (k == Qt::Key_O) Observacao();  // the notes, as its menu row says
        // The key counts as handled even if the command did nothing, as with Ctrl+E on a row that
        // is not posted.
        return true;
    }
    // The keys below work only bare: Shift+F2, for example, does not duplicate.
    if (mods != Qt::NoModifier) return false;
    switch (k) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F6: Pesquisar(); return true;
    case Qt::Key_F2: Duplicar(); return true;
    case Qt::Key_F9: Produtos(); return true;
    case Qt::Key_F10: opcoes->showMenu(); return true;
    default: return false;
    }
}

}  // namespace orders::ui
