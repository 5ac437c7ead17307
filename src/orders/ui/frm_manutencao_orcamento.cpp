/*
 * Shows the budgets of a period in a list and runs the commands of the current row. linhas_ keeps
 * the rows last read in the order they were handed to the grid, so a grid row number also serves
 * as an index into it. Carregar refills both sides. Finalise, reverse and the products dialog all
 * follow one path: keep the budget's number, act, reload, then find the row again by number.
 * Buttons, menu entries and Tecla end in the same methods, and the work on the data is left to the
 * functions of orcamentos.
 */
#include "orders/ui/frm_manutencao_orcamento.h"

#include "orders/budgets/impressao_orcamento.h"
#include "orders/budgets/itens_orcamento.h"
#include "orders/ui/frm_itens_orcamento.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>

namespace orders::ui {

FrmManutencaoOrcamentos::FrmManutencaoOrcamentos(QSqlDatabase db, orcamentos::SessaoOrcamento sessao, QWidget* parent)
    : ListaManutencao({QStringLiteral("Todos"), QStringLiteral("Finalizados"), QStringLiteral("Em Aberto")},
                      {QStringLiteral("Lançamento"), QStringLiteral("Emissão"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                       QStringLiteral("Código"), QStringLiteral("Vendedor"), QStringLiteral("Total A Vista"),
                       QStringLiteral("Total A Prazo"), QStringLiteral("Lançado"), QStringLiteral("Venda"),
                       QStringLiteral("Número Venda"), QStringLiteral("Obs1"), QString(), QString(), QString(),
                       QStringLiteral("Usuário"), QStringLiteral("QTD Dias"), QStringLiteral("% Lucro A Vista")},
                      sessao.hoje, parent),
      db_(db),
      sessao_(std::move(sessao))
{
    setWindowTitle(QStringLiteral("Manutenção de Orçamentos"));
    setObjectName(QStringLiteral("FrmManutencaoOrcamentos"));
    lista->setObjectName(QStringLiteral("GridOrcamentos1"));
    lista->setColumnWidth(3, 240);
    // Built under its concrete type because usarInterlocutor is called on it before impressao
    // takes it over as an ImpressaoOrcamento. The local pointer is empty after the move.
    auto impressora = std::make_unique<orcamentos::ImpressoraOrcamento>(db, sessao_.estacao,
                                                                         QStringLiteral("Manutenção de Orçamentos"));
    impressora->usarInterlocutor(platform::caixas());
    impressao = std::move(impressora);
    // Captures nothing of the window, so it does not depend on its lifetime. The callback marks
    // the entry form with vDuplicarOrc. Being a public member, it can be replaced by the owner of
    // the window.
    abrirInclusao = [] {
        shell::AbrirForm(QStringLiteral("TFrmInclusaoOrcamentos"), shell::vUserControl(),
                         QStringLiteral("Manutenção de Orçamento - Botão duplicar"),
                         [](QWidget* w) { w->setProperty("vDuplicarOrc", true); });
    };
    pesquisar = Botao(QStringLiteral("[F6] - Pesquisar"));
    estornar = Botao(QStringLiteral("[Ctrl + E] - Estornar"));
    estornar->setObjectName(QStringLiteral("alterarOrcamento"));
    imprimir = Botao(QStringLiteral("[Ctrl + I] - Imprimir"));
    opcoes = Botao(QStringLiteral("[F10] - Opções"));
    // The keys in brackets are plain label text. The keys themselves are handled in Tecla, so
    // changing one means changing both places.
    menu = new QMenu(opcoes);
    menu->addAction(QStringLiteral("[Alt + F] - Finalizar"), this, &FrmManutencaoOrcamentos::Finalizar);
    menu->addAction(QStringLiteral("[F8] - &Produtos/Serviços"), this, &FrmManutencaoOrcamentos::Produtos);
    menu->addAction(QStringLiteral("[F2] - Duplicar Orçamento"), this, &FrmManutencaoOrcamentos::Duplicar);
    menu->addAction(QStringLiteral("[Alt + E] - Enviar Email"), this, &FrmManutencaoOrcamentos::EnviarEmail);
    opcoes->setMenu(menu);
    connect(pesquisar, &QPushButton::clicked, this, &FrmManutencaoOrcamentos::Pesquisar);
    connect(estornar, &QPushButton::clicked, this, &FrmManutencaoOrcamentos::Estornar);
    connect(imprimir, &QPushButton::clicked, this, &FrmManutencaoOrcamentos::Imprimir);
    Lembrar(QStringLiteral("GuardaManutencaoVendas"));
    // Stays at the end: AtualizarBotoes uses estornar directly, so the buttons must exist before
    // anything can start a refresh of them.
    Iniciar();
}

void FrmManutencaoOrcamentos::Carregar()
{
    // checkedId gives -1 when no button is checked; max turns that into 0, so the cast never gets
    // a negative value. Replacing linhas_ also ends the life of every pointer Atual returned
    // before.
    linhas_ = orcamentos::ListarOrcamentos(db_, De(), Ate(), orcamentos::FiltroOrcamentos(std::max(0, filtro->checkedId())));
    std::vector<QStringList> textos;
    std::vector<QString> estados;
    for (const auto& l : linhas_) {
        // These 18 texts follow the 18 captions given in the constructor, one by one; obs[1] to
        // obs[3] fall under the three empty captions. A column added or moved here has to be
        // changed there too.
        textos.push_back({QString::number(l.numero), l.emissao.toString(QStringLiteral("dd/MM/yyyy")), l.codigoCliente,
                          l.nomeCliente, l.codigoVendedor, l.nomeVendedor, l.totalVista.toStringBR(2, true),
                          l.totalPrazo.toStringBR(2, true), SimNao(l.lancado), l.venda, l.numeroVenda, l.obs[0], l.obs[1],
                          l.obs[2], l.obs[3], l.usuario, QString::number(l.dias),
                          QStringLiteral(" ") + l.lucro.toStringBR(2, true) + QStringLiteral("%")});
        // The state handed on is the raw stored value, not the SimNao text shown in the cell.
        estados.push_back(l.lancado);
    }
    Preencher(textos, estados);
}

// Null when the grid has no current row (Qt gives -1) or when the row lies beyond linhas_. The
// pointer goes into linhas_ itself and is good only until the next Carregar.
const orcamentos::LinhaManutencaoOrcamento* FrmManutencaoOrcamentos::Atual() const
{
    const int r = lista->currentRow();
    return r >= 0 && r < int(linhas_.size()) ? &linhas_[size_t(r)] : nullptr;
}

// Searches by number because a reload may move the row. If the number is no longer listed, for
// instance a budget finalised while the filter shows the open ones, the current row is left alone
// and the list still gets the focus.
void FrmManutencaoOrcamentos::IrPara(int numero)
{
    for (int r = 0; r < int(linhas_.size()); ++r)
        if (linhas_[size_t(r)].numero == numero) {
            lista->setCurrentCell(r, 0);
            break;
        }
    lista->setFocus();
}

void FrmManutencaoOrcamentos::AtualizarBotoes()
{
    const auto* l = Atual();
    // Only a row whose lancado is "S" can be reversed; with no row the button is off. Estornar
    // reads this same enabled state.
    estornar->setEnabled(l && l->lancado == QLatin1String("S"));
}

void FrmManutencaoOrcamentos::Finalizar()
{
    const auto* l = Atual();
    if (!l) return;
    // Copied out before the call: Carregar replaces linhas_, and l would then point to a row that
    // is gone. The settings are read anew on each call, so a change made while the window is open
    // counts.
    const int n = l->numero;
    // not read again over a connection that fell and could not be made again
    if (orcamentos::Finalizar(db_, n, sessao_, orcamentos::ConfigOrcamento::Ler(db_, sessao_.estacao), impressao.get(),
                              platform::caixas())
            .incerto)
        return;
    Carregar();
    IrPara(n);
}

void FrmManutencaoOrcamentos::Estornar()
{
    const auto* l = Atual();
    // Ctrl+E arrives through Tecla without passing the button, so the enabled state is tested here
    // as well. Without it the key would work on a budget that is not finalised.
    if (!l || !estornar->isEnabled()) return;
    const int n = l->numero;
    if (orcamentos::Estornar(db_, n, sessao_, orcamentos::ConfigOrcamento::Ler(db_, sessao_.estacao), platform::caixas())
            .incerto)
        return;
    Carregar();
    IrPara(n);
}

void FrmManutencaoOrcamentos::Imprimir() { orcamentos::ImprimirDaLista(Atual(), *impressao, platform::caixas()); }

void FrmManutencaoOrcamentos::EnviarEmail() { orcamentos::EnviarDaLista(Atual(), *impressao, platform::caixas()); }

void FrmManutencaoOrcamentos::Duplicar()
{
    // On false nothing is opened and the list stays. On true the entry screen is opened first and
    // this window closes after it; with abrirInclusao left empty only the closing happens.
    if (!orcamentos::DuplicarDaLista(db_, Atual(), sessao_, platform::caixas())) return;
    if (abrirInclusao) abrirInclusao();
    close();
}

// Runs the item dialog and then recomputes the totals however the dialog was closed, since its
// result is not looked at. The list is read again only when the recalculation is not uncertain.
void FrmManutencaoOrcamentos::Produtos()
{
    const auto* l = Atual();
    if (!l) {
        lista->setFocus();
        return;
    }
    const int n = l->numero;
    // Read before the dialog opens, so the recalculation after it works with the settings as they
    // stood at that moment.
    const orcamentos::ConfigOrcamento cfg = orcamentos::ConfigOrcamento::Ler(db_, sessao_.estacao);
    {
        // The block ends the dialog and the item object before the totals are recomputed. The
        // dialog is built on itens, so it is declared second and destroyed first.
        orcamentos::ItensOrcamento itens(db_, n, sessao_.estacao);
        itens.usarInterlocutor(platform::caixas());
        FrmItensOrcamento d(itens, itens.Parametros().exibirMl, itens.Parametros().campoCusto, this);
        d.setWindowTitle(d.windowTitle() + QStringLiteral(" - Cliente: ") + l->nomeCliente);
        // opened by a key: what is typed right behind it is the products' own
        funcoes::ExecutarModalDigitado(d);
    }
    if (orcamentos::RecalcularTotais(db_, n, sessao_, cfg, impressao.get(), platform::caixas()).incerto) return;
    Carregar();
    IrPara(n);
}

void FrmManutencaoOrcamentos::Pesquisar()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("orcamentos1");
    c.chave = QStringLiteral("numero");
    c.colunaPesquisa = QStringLiteral("numero");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    // The ten columns and the ten descriptions below pair up by position, so an entry added to one
    // needs its partner in the other.
    c.colunas = QStringLiteral("numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, nome_usuario, "
                               "lancado, venda,numero_venda");
    c.descricoes = {QStringLiteral("Lançamento"),      QStringLiteral("Emissão"),  QStringLiteral("Código Cliente"),
                    QStringLiteral("Cliente"),         QStringLiteral("Código Vendedor"), QStringLiteral("Vendedor"),
                    QStringLiteral("Usuário"),         QStringLiteral("Lançado"),  QStringLiteral("Venda"),
                    QStringLiteral("Número Venda")};
    // A condition true for every row, so it narrows nothing.
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Orçamentos");
    // IrPara looks only among the rows already loaded. A budget chosen from outside the listed
    // period leaves the current row as it was.
    if (const auto r = shell::ExecutarPesquisa(db_, c, this, true)) IrPara(r->value(QStringLiteral("numero")).toInt());
}

bool FrmManutencaoOrcamentos::Tecla(QKeyEvent* e)
{
    // Only Shift, Ctrl and Alt are kept, so a keypad flag does not spoil a match. The comparisons
    // below are exact: Ctrl+E reverses, Alt+E sends the email and Ctrl+Shift+E does neither.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = e->key();
    if (mods == Qt::AltModifier && k == Qt::Key_F) {
        Finalizar();
        return true;
    }
    if (mods == Qt::AltModifier && k == Qt::Key_E) {
        EnviarEmail();
        return true;
    }
    if (mods == Qt::ControlModifier && k == Qt::Key_E) {
        Estornar();
        return true;
    }
    if (mods == Qt::ControlModifier && k == Qt::Key_I) {
        Imprimir();
        return true;
    }
    // The keys below work bare only; Shift+F2, for example, is reported as not used and does not
    // duplicate.
    if (mods != Qt::NoModifier) return false;
    switch (k) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F6: Pesquisar(); return true;
    case Qt::Key_F2: Duplicar(); return true;
    case Qt::Key_F8: Produtos(); return true;
    // showMenu returns only once the menu is closed, so the chosen command has been triggered
    // inside this call.
    case Qt::Key_F10: opcoes->showMenu(); return true;
    default: return false;
    }
}

}  // namespace orders::ui
