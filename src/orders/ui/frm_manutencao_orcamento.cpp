#include "orders/ui/frm_manutencao_orcamento.h"

#include "orders/budgets/impressao_orcamento.h"
#include "orders/ui/grade_rascunho.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

QPushButton* botaoManutencao(const QString& texto, QWidget* pai, QLayout* l)
{
    auto* b = new QPushButton(texto, pai);
    b->setFocusPolicy(Qt::NoFocus);
    l->addWidget(b);
    return b;
}

}  // namespace

FrmManutencaoOrcamentos::FrmManutencaoOrcamentos(QSqlDatabase db, orcamentos::SessaoOrcamento sessao, QWidget* parent)
    : QWidget(parent), db_(db), sessao_(std::move(sessao))
{
    setWindowTitle(QStringLiteral("Manutenção de Orçamentos"));
    setObjectName(QStringLiteral("FrmManutencaoOrcamentos"));
    impressao = std::make_unique<orcamentos::ImpressoraOrcamento>(db, sessao_.estacao,
                                                                   QStringLiteral("Manutenção de Orçamentos"));
    abrirInclusao = [] {
        shell::AbrirForm(QStringLiteral("TFrmInclusaoOrcamentos"), shell::vUserControl(),
                         QStringLiteral("Manutenção de Orçamento - Botão duplicar"),
                         [](QWidget* w) { w->setProperty("vDuplicarOrc", true); });
    };
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    pesquisar = botaoManutencao(QStringLiteral("[F6] - Pesquisar"), this, barra);
    estornar = botaoManutencao(QStringLiteral("[Ctrl + E] - Estornar"), this, barra);
    estornar->setObjectName(QStringLiteral("alterarOrcamento"));
    imprimir = botaoManutencao(QStringLiteral("[Ctrl + I] - Imprimir"), this, barra);
    opcoes = botaoManutencao(QStringLiteral("[F10] - Opções"), this, barra);
    menu = new QMenu(opcoes);
    menu->addAction(QStringLiteral("[Alt + F] - Finalizar"), this, &FrmManutencaoOrcamentos::Finalizar);
    menu->addAction(QStringLiteral("[F2] - Duplicar Orçamento"), this, &FrmManutencaoOrcamentos::Duplicar);
    opcoes->setMenu(menu);
    barra->addStretch();
    auto* periodo = new QGroupBox(QStringLiteral("Periodo de trabalho"), this);
    auto* hp = new QHBoxLayout(periodo);
    ini = new QDateEdit(periodo);
    fim = new QDateEdit(periodo);
    for (QDateEdit* d : {ini, fim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1900, 1, 1));
        hp->addWidget(d);
    }
    barra->addWidget(periodo);
    auto* caixaFiltro = new QGroupBox(QStringLiteral("Filtrar"), this);
    auto* hf = new QHBoxLayout(caixaFiltro);
    filtro = new QButtonGroup(caixaFiltro);
    int i = 0;
    for (const char* t : {"Todos", "Finalizados", "Em Aberto"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), caixaFiltro);
        b->setFocusPolicy(Qt::NoFocus);
        filtro->addButton(b, i++);
        hf->addWidget(b);
    }
    filtro->button(0)->setChecked(true);
    barra->addWidget(caixaFiltro);
    v->addLayout(barra);
    lista = new QTableWidget(0, 19, this);
    lista->setObjectName(QStringLiteral("GridOrcamentos1"));
    lista->setHorizontalHeaderLabels({QStringLiteral("Lançamento"), QStringLiteral("Emissão"), QStringLiteral("Código"),
                                      QStringLiteral("Cliente"), QStringLiteral("Código"), QStringLiteral("Vendedor"),
                                      QStringLiteral("Total A Vista"), QStringLiteral("Total A Prazo"), QStringLiteral("Lançado"),
                                      QStringLiteral("Venda"), QStringLiteral("Número Venda"), QStringLiteral("Obs1"), QString(),
                                      QString(), QString(), QStringLiteral("Usuário"), QStringLiteral("QTD Dias"),
                                      QStringLiteral("% Lucro A Vista"), QString()});
    lista->setColumnHidden(18, true);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->verticalHeader()->hide();
    lista->setColumnWidth(3, 240);
    v->addWidget(lista, 1);

    ini->setDate(sessao_.hoje.addDays(-15));
    fim->setDate(sessao_.hoje);
    connect(ini, &QDateEdit::dateChanged, this, &FrmManutencaoOrcamentos::Carregar);
    connect(fim, &QDateEdit::dateChanged, this, &FrmManutencaoOrcamentos::Carregar);
    connect(filtro, &QButtonGroup::idClicked, this, &FrmManutencaoOrcamentos::Carregar);
    connect(lista, &QTableWidget::currentCellChanged, this, &FrmManutencaoOrcamentos::atualizarBotoes);
    connect(pesquisar, &QPushButton::clicked, this, &FrmManutencaoOrcamentos::Pesquisar);
    connect(estornar, &QPushButton::clicked, this, &FrmManutencaoOrcamentos::Estornar);
    connect(imprimir, &QPushButton::clicked, this, &FrmManutencaoOrcamentos::Imprimir);
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(1366, 700);
    Carregar();
}

void FrmManutencaoOrcamentos::Carregar()
{
    carregando_ = true;
    const auto data = [](QDateEdit* d) {
        return d->date() == d->minimumDate() ? std::nullopt : std::optional<QDate>(d->date());
    };
    linhas_ = orcamentos::ListarOrcamentos(db_, data(ini), data(fim), orcamentos::FiltroOrcamentos(std::max(0, filtro->checkedId())));
    lista->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const auto& l = linhas_[size_t(r)];
        const QStringList c{QString::number(l.numero), l.emissao.toString(QStringLiteral("dd/MM/yyyy")), l.codigoCliente,
                            l.nomeCliente, l.codigoVendedor, l.nomeVendedor, l.totalVista.toStringBR(2, true),
                            l.totalPrazo.toStringBR(2, true),
                            l.lancado == QLatin1String("S")   ? QStringLiteral("Sim")
                            : l.lancado == QLatin1String("N") ? QStringLiteral("Não")
                                                              : l.lancado,
                            l.venda, l.numeroVenda, l.obs[0], l.obs[1], l.obs[2], l.obs[3], l.usuario, QString::number(l.dias),
                            QStringLiteral(" ") + l.lucro.toStringBR(2, true) + QStringLiteral("%"), QString()};
        // Finalised rows bold black on light green, open ones bold white on light red.
        const bool fin = l.lancado == QLatin1String("S"), aberto = l.lancado == QLatin1String("N");
        for (int col = 0; col < c.size(); ++col) {
            auto* it = new QTableWidgetItem(c[col]);
            if (fin || aberto) {
                it->setBackground(fin ? QColor(192, 220, 192) : QColor(255, 128, 128));
                it->setForeground(fin ? QColor(Qt::black) : QColor(Qt::white));
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
            if (col >= 6 && col <= 7) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lista->setItem(r, col, it);
        }
    }
    carregando_ = false;
    if (!linhas_.empty()) lista->setCurrentCell(int(linhas_.size()) - 1, 0);
    atualizarBotoes();
}

const orcamentos::LinhaManutencaoOrcamento* FrmManutencaoOrcamentos::Atual() const
{
    const int r = lista->currentRow();
    return r >= 0 && r < int(linhas_.size()) ? &linhas_[size_t(r)] : nullptr;
}

void FrmManutencaoOrcamentos::IrPara(int numero)
{
    for (int r = 0; r < int(linhas_.size()); ++r)
        if (linhas_[size_t(r)].numero == numero) {
            lista->setCurrentCell(r, 0);
            break;
        }
    lista->setFocus();
}

void FrmManutencaoOrcamentos::atualizarBotoes()
{
    const auto* l = Atual();
    estornar->setEnabled(l && l->lancado == QLatin1String("S"));
}

void FrmManutencaoOrcamentos::Finalizar()
{
    const auto* l = Atual();
    if (!l) return;
    const int n = l->numero;
    orcamentos::Finalizar(db_, n, sessao_, orcamentos::ConfigOrcamento::Ler(db_, sessao_.estacao), impressao.get());
    Carregar();
    IrPara(n);
}

void FrmManutencaoOrcamentos::Estornar()
{
    const auto* l = Atual();
    if (!l || !estornar->isEnabled()) return;
    const int n = l->numero;
    orcamentos::Estornar(db_, n, sessao_, orcamentos::ConfigOrcamento::Ler(db_, sessao_.estacao));
    Carregar();
    IrPara(n);
}

void FrmManutencaoOrcamentos::Imprimir() { orcamentos::ImprimirDaLista(Atual(), *impressao); }

void FrmManutencaoOrcamentos::Duplicar()
{
    if (!orcamentos::DuplicarDaLista(db_, Atual(), sessao_)) return;
    if (abrirInclusao) abrirInclusao();
    close();
}

void FrmManutencaoOrcamentos::Pesquisar()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("orcamentos1");
    c.chave = QStringLiteral("numero");
    c.colunaPesquisa = QStringLiteral("numero");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.colunas = QStringLiteral("numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, nome_usuario, "
                               "lancado, venda,numero_venda");
    c.descricoes = {QStringLiteral("Lançamento"),      QStringLiteral("Emissão"),  QStringLiteral("Código Cliente"),
                    QStringLiteral("Cliente"),         QStringLiteral("Código Vendedor"), QStringLiteral("Vendedor"),
                    QStringLiteral("Usuário"),         QStringLiteral("Lançado"),  QStringLiteral("Venda"),
                    QStringLiteral("Número Venda")};
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Orçamentos");
    if (const auto r = shell::ExecutarPesquisa(db_, c, this)) IrPara(r->value(QStringLiteral("numero")).toInt());
}

bool FrmManutencaoOrcamentos::tecla(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = e->key();
    if (mods == Qt::AltModifier && k == Qt::Key_F) {
        Finalizar();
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
    if (mods != Qt::NoModifier) return false;
    switch (k) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F6: Pesquisar(); return true;
    case Qt::Key_F2: Duplicar(); return true;
    case Qt::Key_F10: opcoes->showMenu(); return true;
    default: return false;
    }
}

}  // namespace orders::ui
