/*
 * Lets the user pick overdue customers from a checkable grid and print their collection notices,
 * or print collection letters for a due-date period. The grid's model keeps the full customer list
 * with its marks and, separately, the positions currently shown, so a search changes only what is
 * visible. Changing the number of days reloads the list, while the search, mark and confirm
 * actions work on the list in memory. Confirming queries the receivables afresh for the marked
 * customers. The letters ignore the grid and use only their own two dates.
 */
#include "finance/receivables/cobranca/ui/frm_cobranca.h"

#include "cash/contexto_caixa.h"
#include "platform/report/saida.h"
#include "reports/campos.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace ContasReceber {

// Replaces the list and shows all of it: three customers give the positions 0, 1, 2. Marks made on
// the former list are lost, and a search in force is not applied again.
void ModeloCobranca::definir(std::vector<ClienteCobranca> lista)
{
    beginResetModel();
    lista_ = std::move(lista);
    visiveis_.clear();
    for (int i = 0; i < int(lista_.size()); ++i) visiveis_.push_back(i);
    endResetModel();
}

// Takes positions in lista_, not customer codes. They must come from a search over the list now
// held, since data() uses them as indexes without comparing them with its size.
void ModeloCobranca::mostrar(std::vector<int> visiveis)
{
    beginResetModel();
    visiveis_ = std::move(visiveis);
    endResetModel();
}

// Marks or unmarks the whole list, including customers hidden by a search, and then shows
// everyone. The reset inside mostrar also makes the view redraw the boxes, so no dataChanged is
// needed.
void ModeloCobranca::marcarTodos(bool gerar)
{
    for (ClienteCobranca& c : lista_) c.gerar = gerar;
    mostrar(PesquisaCobranca(lista_, {}));
}

QVariant ModeloCobranca::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= int(visiveis_.size())) return {};
    // A grid row leads to a customer in two steps: with visiveis_ holding 4 and 7, row 1 is
    // lista_[7].
    const ClienteCobranca& c = lista_[size_t(visiveis_[size_t(i.row())])];
    // The mark column answers the check role alone; for other roles it stays empty, so the grid
    // shows a box without text.
    if (i.column() == 0) return role == Qt::CheckStateRole ? QVariant(c.gerar ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole) return {};
    return i.column() == 1 ? QVariant(c.codigo) : QVariant(c.nome);
}

// Stores the mark in the full list, through the same two-step lookup as data(), so it survives
// later searches. Anything other than a full check, a partial one included, counts as unmarked.
bool ModeloCobranca::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (!i.isValid() || i.column() != 0 || role != Qt::CheckStateRole) return false;
    lista_[size_t(visiveis_[size_t(i.row())])].gerar = v.toInt() == Qt::Checked;
    emit dataChanged(i, i, {Qt::CheckStateRole});
    return true;
}

// Without the checkable flag the view would draw the box but not let the user toggle it.
Qt::ItemFlags ModeloCobranca::flags(const QModelIndex& i) const
{
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return i.column() == 0 ? f | Qt::ItemIsUserCheckable : f;
}

// Captions follow the column order used in data(); row headers get no text from here.
QVariant ModeloCobranca::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const QStringList legendas{QStringLiteral("Gerar?"), QStringLiteral("Código"), QStringLiteral("Nome")};
    return s >= 0 && s < legendas.size() ? QVariant(legendas[s]) : QVariant();
}

// An empty hoje is replaced by the system date. The function is kept, not its result, so each
// query asks for the day again and a form left open overnight uses the new one.
TFrmRelatorioContasAReceberCobranca::TFrmRelatorioContasAReceberCobranca(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(hoje ? std::move(hoje) : [] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("FrmRelatorioContasAReceberCobranca"));
    setWindowTitle(QStringLiteral("Relatório Cobrança Contas a Receber"));
    dias = new QSpinBox(this);
    dias->setRange(0, 99999);
    dias->setValue(10);
    pesquisa = new QLineEdit(this);
    pesquisa->setPlaceholderText(QStringLiteral("Pesquisa (Digite o Nome ou Código do Cliente)"));
    pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    marcarTodos = new QPushButton(QStringLiteral("Marcar Todos"), this);
    desmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    estado = new QComboBox(this);
    cidade = new QComboBox(this);
    bairro = new QComboBox(this);
    estado->addItems(EstadosCobranca(db_));
    bairro->addItems(BairrosCobranca(db_));
    // Cities depend on a state, and the form opens on the empty one; EstadoAlterado enables this
    // box once a state is chosen.
    cidade->setEnabled(false);
    exibirTelefone = new QCheckBox(QStringLiteral("Exibir Telefone ?"), this);
    exibirTelefone->setChecked(true);
    exibirJuros = new QCheckBox(QStringLiteral("Exibir Informações de % dos juros ?"), this);
    exibirJuros->setChecked(true);
    grade = new QTableView(this);
    grade->setModel(&modelo);
    grade->horizontalHeader()->setStretchLastSection(true);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cartaDe = new relatorios::CampoData(this);
    cartaAte = new relatorios::CampoData(this);
    carta = new QPushButton(QStringLiteral("Carta de Cobrança"), this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Clientes com contas vencidas a mais de"), this));
    topo->addWidget(dias);
    topo->addWidget(new QLabel(QStringLiteral("Dias"), this));
    topo->addStretch();
    auto* busca = new QHBoxLayout;
    busca->addWidget(pesquisa, 1);
    busca->addWidget(pesquisar);
    busca->addWidget(marcarTodos);
    busca->addWidget(desmarcarTodos);
    auto* lugar = new QGridLayout;
    lugar->addWidget(new QLabel(QStringLiteral("UF"), this), 0, 0);
    lugar->addWidget(estado, 0, 1);
    lugar->addWidget(new QLabel(QStringLiteral("Cidade"), this), 0, 2);
    lugar->addWidget(cidade, 0, 3);
    lugar->addWidget(new QLabel(QStringLiteral("Bairro"), this), 0, 4);
    lugar->addWidget(bairro, 0, 5);
    lugar->addWidget(exibirTelefone, 1, 0, 1, 2);
    lugar->addWidget(exibirJuros, 1, 2, 1, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Periodo De"), this));
    botoes->addWidget(cartaDe);
    botoes->addWidget(new QLabel(QStringLiteral("Até"), this));
    botoes->addWidget(cartaAte);
    botoes->addWidget(carta);
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(busca);
    v->addWidget(grade, 1);
    v->addLayout(lugar);
    v->addLayout(botoes);

    // The signals are connected after the widgets have their first values, so filling the state
    // list and setting the days trigger no queries. That is why the list has to be loaded by an
    // explicit call at the end.
    connect(dias, &QSpinBox::valueChanged, this, &TFrmRelatorioContasAReceberCobranca::CarregarLista);
    connect(pesquisa, &QLineEdit::returnPressed, this, &TFrmRelatorioContasAReceberCobranca::PesquisarClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmRelatorioContasAReceberCobranca::PesquisarClick);
    connect(marcarTodos, &QPushButton::clicked, this, [this] { modelo.marcarTodos(true); });
    connect(desmarcarTodos, &QPushButton::clicked, this, [this] { modelo.marcarTodos(false); });
    connect(estado, &QComboBox::currentIndexChanged, this, &TFrmRelatorioContasAReceberCobranca::EstadoAlterado);
    connect(confirmar, &QPushButton::clicked, this, &TFrmRelatorioContasAReceberCobranca::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(carta, &QPushButton::clicked, this, &TFrmRelatorioContasAReceberCobranca::CartaClick);
    CarregarLista();
}

// Brings in a new list with all customers marked, so changing the days discards earlier unticking.
// With 10 days and today the 25th, it holds customers with an open receivable due on the 15th or
// before.
void TFrmRelatorioContasAReceberCobranca::CarregarLista() { modelo.definir(ClientesEmAtraso(db_, hoje_(), dias->value())); }

// Searches the full list and not the rows on show, so a second search does not narrow the first.
void TFrmRelatorioContasAReceberCobranca::PesquisarClick() { modelo.mostrar(PesquisaCobranca(modelo.lista(), pesquisa->text())); }

// Emptying the city box first matters: with no state chosen its text is then empty, which the
// notice query takes as any city.
void TFrmRelatorioContasAReceberCobranca::EstadoAlterado()
{
    cidade->clear();
    const QString uf = estado->currentText().trimmed();
    cidade->setEnabled(!uf.isEmpty());
    if (uf.isEmpty()) return;
    cidade->addItems(CidadesCobranca(db_, uf));
}

void TFrmRelatorioContasAReceberCobranca::ConfirmarClick()
{
    const Financeiro::RegraJuros regra = Financeiro::RegraJuros::Ler(db_, funcoes::NumeroEstacao());
    // Counts marks on the whole list, so customers hidden by a search are included in the notices.
    const std::vector<int> marcados = MarcadosCobranca(modelo.lista());
    if (marcados.empty()) {
        funcoes::Alerta(QStringLiteral("Selecione pelo menos um cliente para gerar o Relatório de Cobrança!"));
        // Drops the search so that the user sees all customers to choose from.
        modelo.mostrar(PesquisaCobranca(modelo.lista(), {}));
        return;
    }
    OpcoesAviso o;
    o.exibirTelefone = exibirTelefone->isChecked();
    o.exibirJuros = exibirJuros->isChecked();
    o.retirarMulta = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db_)
                         .Logico(QStringLiteral("retira_mensagem_relatorio_cobranca"));
    const LugarCobranca lugar{estado->currentText(), cidade->currentText(), bairro->currentText()};
    auto linhas = LinhasAvisoCobranca(db_, marcados, lugar, regra, hoje_(), dias->value(), o);
    // Marked customers can still give no rows, for instance when none of them lives in the chosen
    // place or their debts were settled after the list was loaded.
    if (linhas->quantidade() == 0) {
        funcoes::Aviso(QStringLiteral("Nenhuma Conta em Atraso foi encontrada!"));
        return;
    }
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_);
    const auto campo = [&](const char* c) { return nota.Texto(QString::fromLatin1(c)).trimmed(); };
    // Filled by position: the order must follow the fields of EmitenteAviso. All of them are
    // QString, so two swapped entries would compile and print in the wrong place.
    const EmitenteAviso emitente{campo("emitente_nomefantasia"), campo("emitente_telefone"), campo("emitente_logradouro"),
                                 campo("emitente_bairro"), campo("emitente_numero"), campo("emitente_cidade"), campo("emitente_uf")};
    auto relatorio = RelatorioAvisoCobranca(linhas, TextosAviso(regra, o, emitente), emitente.nomeFantasia);
    report::ConfiguracaoSaida cfg;
    report::executar(*relatorio, cfg);
    // Returns the grid to the full list after the output; the marks stay as they were.
    modelo.mostrar(PesquisaCobranca(modelo.lista(), {}));
}

// Works apart from the grid: marks, days and place filters play no part, and the empty customer
// argument asks for everyone with a receivable due in the period.
void TFrmRelatorioContasAReceberCobranca::CartaClick()
{
    // Stops at the first field without a date and puts the cursor there. Past this loop both
    // fields hold a value, which the dereferences below rely on.
    for (relatorios::CampoData* c : {cartaDe, cartaAte})
        if (!c->data()) {
            funcoes::Alerta(QStringLiteral("Período incorreto!"));
            c->setFocus();
            return;
        }
    auto clientes = ClientesCartaCobranca(db_, *cartaDe->data(), *cartaAte->data(), std::nullopt);
    if (clientes->quantidade() == 0) {
        funcoes::Aviso(QStringLiteral("Nenhum registro encontrado!"));
        return;
    }
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_);
    // Only the name and the city are filled in for the letter; the other fields stay empty, so a
    // letter layout that used them would need them read here.
    EmitenteAviso e;
    e.nomeFantasia = nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed();
    e.cidade = nota.Texto(QStringLiteral("emitente_cidade")).trimmed();
    auto r = RelatorioCartaCobranca(clientes, e, hoje_(), *cartaDe->data(), *cartaAte->data());
    report::ConfiguracaoSaida cfg;
    report::executar(*r, cfg);
}

// Escape closes the form as the cancel button does; other keys go on to QWidget so their normal
// handling is kept.
void TFrmRelatorioContasAReceberCobranca::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}

}  // namespace ContasReceber
