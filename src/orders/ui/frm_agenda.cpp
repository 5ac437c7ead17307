/*
 * Shows one seller's day, or the appointments of one customer, as an editable grid and writes a
 * cell as soon as it changes. Carregar() reads the rows into linhas_ and redraws the grid from
 * them, so a grid row and its index in linhas_ must stay in step. An edit goes from the delegate
 * or the cell to celulaEditada(), which writes it and asks for a fresh reading; row actions find
 * their appointment through CodigoDaLinha(). While mostrando_ is set, cell changes are the
 * redraw's own and are not written. Dialogs and other windows are reached through replaceable
 * functions in s_.
 */
#include "orders/ui/frm_agenda.h"

#include "orders/agenda/ficha_agenda.h"
#include "orders/ui/frm_produtos_agenda.h"
#include "orders/ui/refresco_grade.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// Used when the caller supplied no log viewer. The dialog lives on the stack and exec() blocks
// until it is closed, so its child widgets are released on return.
void LogPadrao(QWidget* pai, const std::vector<agenda::LinhaLog>& log)
{
    QDialog d(pai);
    d.setWindowTitle(QStringLiteral("Log Agenda"));
    auto* l = new QVBoxLayout(&d);
    auto* banda = new QGroupBox(QStringLiteral("Histórico de Movimentação de Agenda"), &d);
    auto* lb = new QVBoxLayout(banda);
    auto* t = new QTableWidget(int(log.size()), 6, banda);
    t->setHorizontalHeaderLabels({QStringLiteral("Data Log"), QStringLiteral("Ação"), QStringLiteral("Detalhe"),
                                  QStringLiteral("Usuario"), QStringLiteral("Cliente"), QStringLiteral("Observação")});
    for (int r = 0; r < int(log.size()); ++r) {
        const agenda::LinhaLog& x = log[r];
        // The six texts follow the order of the headers above; the inner loop pairs them by
        // position alone.
        const QString c[] = {x.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), x.acao, x.detalhe,
                             QString::number(x.usuario), x.nomeCliente, x.obs};
        for (int k = 0; k < 6; ++k) t->setItem(r, k, new QTableWidgetItem(c[k]));
    }
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb->addWidget(t);
    l->addWidget(banda);
    auto* sair = new QPushButton(QStringLiteral("Sair"), &d);
    QObject::connect(sair, &QPushButton::clicked, &d, &QDialog::accept);
    l->addWidget(sair, 0, Qt::AlignRight);
    d.resize(800, 400);
    d.exec();
}

// The drop-down columns: the editor lists the row's entries; choosing one stores its code under
// Qt::UserRole, which is what the row's write reads (the text is redrawn from the database).
class OpcoesAgenda : public QStyledItemDelegate {
public:
    OpcoesAgenda(FrmAgenda* f) : QStyledItemDelegate(f), f_(f) {}
    // The four columns whose cells hold a code behind the text. Other columns fall back to the
    // standard text editor in the three overrides below.
    static bool EhLista(int coluna)
    {
        return coluna == FrmAgenda::CTipo || coluna == FrmAgenda::CEstudio || coluna == FrmAgenda::CModelo ||
               coluna == FrmAgenda::CStatus;
    }
    // The entries are asked for when the editor opens, so the list of models belongs to the
    // customer the row has at that moment.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (!EhLista(i.column())) return QStyledItemDelegate::createEditor(pai, o, i);
        auto* c = new QComboBox(pai);
        c->setObjectName(QStringLiteral("lista"));
        // The blank entry uses -1 and not 0, because 0 is a real code in the list of models: it
        // marks the customer's own name.
        c->addItem(QString(), -1);
        for (const auto& [codigo, nome] : f_->Opcoes(i.row(), i.column())) c->addItem(nome, codigo);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        auto* c = qobject_cast<QComboBox*>(e);
        if (!c) return QStyledItemDelegate::setEditorData(e, i);
        const QVariant v = i.data(Qt::UserRole);
        // A cell without a stored code gives -1 and so opens on the blank entry.
        const int k = v.isValid() ? c->findData(v.toInt()) : -1;
        c->setCurrentIndex(k < 0 ? 0 : k);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        auto* c = qobject_cast<QComboBox*>(e);
        if (!c) return QStyledItemDelegate::setModelData(e, m, i);
        const int novo = c->currentData().toInt();
        const QVariant antes = i.data(Qt::UserRole);
        // Leaving the list on the same choice stores nothing, which avoids a cellChanged and a
        // needless write. A cell with no code counts as -1: blank left blank compares -1 with -1
        // and stops, while going from type 5 to blank stores -1, which celulaEditada turns into
        // NULL.
        if ((antes.isValid() ? antes.toInt() : -1) == novo) return;
        m->setData(i, novo, Qt::UserRole);
    }

private:
    FrmAgenda* f_;
};

// The products window deletes itself when closed, and the QPointer then becomes null by itself.
// That is how the next request knows it has to create a new one.
QPointer<FrmProdutosAgenda> janelaProdutos;

// A change of the agenda that failed with `e`: its error, or, when whether it stands is not known
// (the commit's answer lost, the connection not made again), what was being done and what to look at
// before doing it again. True when the outcome is not known: the connection is then closed and the
// view is left as it was, not read again over it.
bool AvisarFalhaAgenda(const std::exception& e, const QString& gravando, const QString& efeito, const QString& repetir)
{
    // The texts passed in complete the message for a write whose outcome is unclear: what was
    // being done, what may have happened, where to check and what not to repeat blindly.
    funcoes::Erro(funcoes::MensagemFalhaGravacao(
        e, QString::fromUtf8(e.what()),
        {gravando, efeito, QStringLiteral("a agenda do dia (o horário e os seus registros)"), repetir, {}}));
    return funcoes::DesfechoIncerto(e);
}

}  // namespace

// The order matters. Missing services are filled in first, and the signals are connected after the
// widgets exist and the seller list is filled, so that filling it does not start a reading. With
// the agenda not configured the window opens empty, and Carregar() returns early on later calls
// too.
FrmAgenda::FrmAgenda(QSqlDatabase db, Servicos servicos, QWidget* parent)
    : QWidget(parent), db_(db), s_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmAgenda"));
    setWindowTitle(QStringLiteral("Agenda de Compromissos"));
    completarServicos();
    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(montarEsquerda());
    auto* direita = new QVBoxLayout;
    direita->addWidget(montarFiltroCliente());
    direita->addWidget(montarGrade(), 1);
    raiz->addLayout(direita, 1);
    ligar();
    resize(1100, 640);
    if (!s_.configurada) {
        funcoes::Aviso(QStringLiteral("Parametros da Agenda  não Configurados, Favor Configurar"));
        return;
    }
    Carregar();
}

// What the window asks and opens, where its caller gave nothing: the dialogs and windows of the
// program.
void FrmAgenda::completarServicos()
{
    // A function the caller did supply is left alone, here and in the blocks below, so one prompt
    // or window can be replaced without touching the others.
    if (!s_.perguntarAte)
        s_.perguntarAte = [this]() -> std::optional<QDate> {
            bool ok = false;
            const QString t = QInputDialog::getText(this, QStringLiteral("Repetir agendamento"),
                                                    QStringLiteral("Repetir semanalmente até (dd/mm/aaaa):"),
                                                    QLineEdit::Normal, QString(), &ok);
            if (!ok) return std::nullopt;
            const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
            // A cancelled prompt and an unreadable date both come back as nullopt. The warning for
            // the bad date is shown here, so the caller can simply stop.
            if (!d.isValid()) {
                funcoes::Aviso(QStringLiteral("Data inválida: digite a data como 31/12/2026."));
                return std::nullopt;
            }
            return d;
        };
    if (!s_.perguntarNovoHorario)
        s_.perguntarNovoHorario = [this](const agenda::LinhaAgenda& l) -> std::optional<std::pair<QDate, QTime>> {
            bool ok = false;
            const QString t = QInputDialog::getText(
                this, QStringLiteral("Remarcar agendamento"),
                QStringLiteral("Novo horário de %1 (dd/mm/aaaa hh:mm):").arg(l.nomeCliente), QLineEdit::Normal,
                QStringLiteral("%1 %2").arg(l.data.toString(QStringLiteral("dd/MM/yyyy")), l.hora.toString(QStringLiteral("HH:mm"))),
                &ok);
            if (!ok) return std::nullopt;
            // simplified() trims the ends and reduces inner runs of spaces to one, so "31/12/2026
            // 14:30" still matches the format. The prompt opens with the present date and time in
            // that same format.
            const QDateTime d = QDateTime::fromString(t.simplified(), QStringLiteral("dd/MM/yyyy HH:mm"));
            if (!d.isValid()) {
                funcoes::Aviso(QStringLiteral("Horário inválido: digite a data e a hora como 31/12/2026 14:30."));
                return std::nullopt;
            }
            return std::make_pair(d.date(), d.time());
        };
    if (!s_.abrirCadastro)
        s_.abrirCadastro = [](const QString& classe, const QString& legenda) {
            shell::AbrirForm(classe, shell::vUserControl(), legenda, {}, true);
        };
    if (!s_.pesquisarCliente)
        s_.pesquisarCliente = [this]() -> std::optional<int> {
            shell::ConfigPesquisa c;
            c.tabela = QStringLiteral("clientes");
            c.chave = QStringLiteral("codigo");
            c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
            c.colunaPesquisa = QStringLiteral("nome");
            c.colunas = QStringLiteral("codigo, nome, nome_dependente1, nome_dependente2, nome_dependente3, nome_dependente4, "
                                       "telefone");
            c.descricoes = {QStringLiteral("Código"),   QStringLiteral("Nome"),     QStringLiteral("Modelo 1"),
                            QStringLiteral("Modelo 2"), QStringLiteral("Modelo 3"), QStringLiteral("Modelo 4"),
                            QStringLiteral("Telefone")};
            // A condition that holds for every row: the search covers the whole table.
            c.filtro = QStringLiteral("1 = 1");
            c.titulo = QStringLiteral("Pesquisa De Clientes");
            const auto r = shell::ExecutarPesquisa(db_, c, this, true);
            // nullopt when the search ended without a choice, which callers take as "leave the
            // field as it is".
            return r ? std::optional<int>(r->value(QStringLiteral("codigo")).toInt()) : std::nullopt;
        };
    if (!s_.pesquisarParceiro)
        s_.pesquisarParceiro = [this]() -> std::optional<int> {
            shell::ConfigPesquisa c;
            c.tabela = QStringLiteral("parceiros");
            c.chave = QStringLiteral("codigo");
            c.colunaPesquisa = QStringLiteral("nome");
            c.colunas = QStringLiteral("codigo, nome");
            c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome")};
            c.filtro = QStringLiteral("1 = 1");
            c.titulo = QStringLiteral("Pesquisa De Parceiros");
            const auto r = shell::ExecutarPesquisa(db_, c, this, true);
            return r ? std::optional<int>(r->value(QStringLiteral("codigo")).toInt()) : std::nullopt;
        };
    if (!s_.abrirProdutos)
        s_.abrirProdutos = [this](int codigo) {
            // one window at a time, kept on the appointment it was opened for
            if (!janelaProdutos) {
                janelaProdutos = new FrmProdutosAgenda(db_, codigo, funcoes::NumeroEstacao(), {}, this);
                // Deletion on close is what empties janelaProdutos. The agenda is the parent, so
                // this window is also destroyed with it, although the window flag gives it a frame
                // of its own.
                janelaProdutos->setAttribute(Qt::WA_DeleteOnClose);
                janelaProdutos->setWindowFlag(Qt::Window);
            }
            janelaProdutos->show();
            janelaProdutos->raise();
            janelaProdutos->activateWindow();
        };
    if (!s_.iniciarVenda)
        s_.iniciarVenda = [this](int codigo) {
            agenda::AmbienteVendaAgenda amb;
            // Passed as a function so that the sale's start can test for an open sales window at
            // the moment it needs to know.
            amb.telaVendaAberta = [] { return shell::FormAberto(QStringLiteral("TFrmInclusaoVendas")) != nullptr; };
            return agenda::IniciarVendaAgenda(db_, codigo, funcoes::NumeroEstacao(), amb, platform::caixas());
        };
    if (!s_.imprimirFicha)
        s_.imprimirFicha = [this](int codigo) {
            agenda::ImprimirFichaAtendimento(db_, codigo, funcoes::NumeroEstacao(), QDate::currentDate(), platform::caixas());
        };
    if (!s_.mostrarLog) s_.mostrarLog = [this](const std::vector<agenda::LinhaLog>& l) { LogPadrao(this, l); };

}

// The seller, the registries' buttons and the day.
QVBoxLayout* FrmAgenda::montarEsquerda()
{
    auto* esquerda = new QVBoxLayout;
    auto* gv = new QGroupBox(QStringLiteral("Selecione o Vendedor"), this);
    auto* lv = new QVBoxLayout(gv);
    cbfuncionario = new QComboBox(gv);
    cbfuncionario->setObjectName(QStringLiteral("cbfuncionario"));
    // The code travels as the entry's data and is what the readings use; the name is for display
    // and for AbrirDia.
    for (const auto& [codigo, nome] : agenda::Vendedores(db_)) cbfuncionario->addItem(nome, codigo);
    lv->addWidget(cbfuncionario);
    esquerda->addWidget(gv);
    tiposServicos = new QPushButton(QStringLiteral("&Tipos serviços"), this);
    tiposServicos->setObjectName(QStringLiteral("BTNTiposServicos"));
    estudios = new QPushButton(QStringLiteral("&Estúdios"), this);
    estudios->setObjectName(QStringLiteral("BTNEstudios"));
    esquerda->addWidget(tiposServicos);
    esquerda->addWidget(estudios);
    connect(tiposServicos, &QPushButton::clicked, this, [this] {
        s_.abrirCadastro(QStringLiteral("TFrmCadastroTiposServicosAgenda"), QStringLiteral("&Tipos serviços"));
        // Reads the day again once the registry call returns, so names and lists changed there
        // reach the grid and its drop-downs.
        Carregar();
    });
    connect(estudios, &QPushButton::clicked, this, [this] {
        s_.abrirCadastro(QStringLiteral("TFrmCadastroStudiosAgenda"), QStringLiteral("&Estúdios"));
        Carregar();
    });
    data = new QCalendarWidget(this);
    data->setObjectName(QStringLiteral("data"));
    // digits typed into the calendar pick any day the toolkit knows (back to 4714 BC): only the days
    // the database takes, and writes, are offered
    data->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    esquerda->addWidget(data);
    esquerda->addStretch();

    return esquerda;
}

// "Filtrar todos atendimentos cliente": a client's code (F6 searches) and its name.
QGroupBox* FrmAgenda::montarFiltroCliente()
{
    auto* gf = new QGroupBox(QStringLiteral("Filtrar todos atendimentos cliente"), this);
    auto* lf = new QHBoxLayout(gf);
    codCliente = new QLineEdit(gf);
    codCliente->setObjectName(QStringLiteral("cod_cliente"));
    codCliente->setMaxLength(9);
    codCliente->setMaximumWidth(90);
    codCliente->setToolTip(QStringLiteral("F6 Para Pesquisar"));
    // The line edit receives its keys before this window does, so F6 in it is caught by
    // eventFilter().
    codCliente->installEventFilter(this);
    nomeCliente = new QLabel(gf);
    nomeCliente->setObjectName(QStringLiteral("nome_cliente"));
    limpar = new QPushButton(QStringLiteral("Limpar"), gf);
    limpar->setObjectName(QStringLiteral("cxButton1"));
    lf->addWidget(codCliente);
    lf->addWidget(nomeCliente, 1);
    lf->addWidget(limpar);
    return gf;
}

// The day's appointments, read again when another station changes them.
QTableWidget* FrmAgenda::montarGrade()
{
    grade = new QTableWidget(0, CColunas, this);
    grade->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Hora"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                                      QStringLiteral("Cód. Parceiro"), QStringLiteral("Parceiro"),
                                      QStringLiteral("Tipo de Serviço"), QStringLiteral("Estúdio"), QStringLiteral("Prod/Serv"),
                                      QStringLiteral("Venda"), QStringLiteral("Modelo"), QStringLiteral("Telefone"),
                                      QStringLiteral("Observação"), QStringLiteral("Status"), QStringLiteral("Imprimir"),
                                      QStringLiteral("Data")});
    // The date matters only in the customer's view, where rows come from several days;
    // FiltrarCliente() shows and hides this column.
    grade->setColumnHidden(CData, true);
    grade->setItemDelegate(new OpcoesAgenda(this));
    refresco_ = new RefrescoAdiado({grade});
    // another station's change of the day shown: read again once no cell is being typed, the
    // cursor and the scroll kept (a refresh already asked by an edit here reads it too)
    agenda::EscutarMudancas(db_, this, [this](int vendedor, const QDate& dia) {
        // Three reasons to ignore the notice: another seller, another day, or a reading already
        // waiting. A change to seller 3 on the 10th leaves a view of seller 3 on the 11th alone.
        if (vendedor != cbfuncionario->currentData().toInt() || dia != data->selectedDate() || refresco_->Pendente()) return;
        refresco_->Pedir([this] {
            // Taken when the refresh really runs, not when the notice arrived, since the clerk may
            // have moved to another cell in between.
            const int linha = grade->currentRow(), coluna = grade->currentColumn();
            const int rolagem = grade->verticalScrollBar()->value();
            Carregar();
            // The new reading may have fewer rows; the cursor is put back only when its row still
            // exists.
            if (linha >= 0 && linha < grade->rowCount()) grade->setCurrentCell(linha, coluna);
            grade->verticalScrollBar()->setValue(rolagem);
        });
    });
    grade->horizontalHeaderItem(CCodigo)->setToolTip(QStringLiteral("F6 Para Pesquisar Pacientes; F7 - Para Incluir um novo paciente"));
    grade->horizontalHeaderItem(CCodParceiro)->setToolTip(QStringLiteral("F6 Para Pesquisar Parceiros"));
    grade->setColumnWidth(CHora, 60);
    grade->setColumnWidth(CCodigo, 70);
    grade->setColumnWidth(CCliente, 220);
    grade->setColumnWidth(CCodParceiro, 90);
    grade->setColumnWidth(CParceiro, 160);
    grade->setColumnWidth(CTipo, 140);
    grade->setColumnWidth(CEstudio, 110);
    grade->setColumnWidth(CProdServ, 75);
    grade->setColumnWidth(CVenda, 60);
    grade->setColumnWidth(CModelo, 140);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setWordWrap(false);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);

    return grade;
}

// Connected in one place after the widgets are built, because the handlers use several of them at
// once: Carregar() needs the grid, the seller list and the calendar.
void FrmAgenda::ligar()
{
    connect(grade, &QTableWidget::cellChanged, this, &FrmAgenda::celulaEditada);
    // The three action columns are ordinary read-only cells, so a click on them is recognised by
    // column number. A click elsewhere does nothing here.
    connect(grade, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == CProdServ) ProdutosServicos(r);
        if (c == CVenda) Vender(r);
        if (c == CImprimir) ImprimirFicha(r);
    });
    connect(codCliente, &QLineEdit::editingFinished, this, &FrmAgenda::FiltrarCliente);
    connect(limpar, &QPushButton::clicked, this, [this] {
        codCliente->clear();
        FiltrarCliente();
    });
    connect(cbfuncionario, &QComboBox::currentIndexChanged, this, &FrmAgenda::Carregar);
    connect(data, &QCalendarWidget::selectionChanged, this, &FrmAgenda::Carregar);
    connect(grade, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // rowAt() gives -1 below the last row, where there is no appointment to act on. The point
        // is in viewport coordinates, hence the viewport's own mapping when the menu is placed.
        const int r = grade->rowAt(p.y());
        if (r < 0) return;
        QMenu m(this);
        QAction* b = m.addAction(QStringLiteral("Bloquear Horario"));
        QAction* rm = m.addAction(QStringLiteral("Remarcado"));
        QAction* rp = m.addAction(QStringLiteral("Repetir semanalmente"));
        QAction* lg = m.addAction(QStringLiteral("Mostrar Log do Registro"));
        // exec() returns null when the menu is dismissed, which equals none of the four actions.
        QAction* x = m.exec(grade->viewport()->mapToGlobal(p));
        if (x == b) Bloquear(r);
        if (x == rm) Remarcar(r);
        if (x == rp) Repetir(r);
        if (x == lg) MostrarLog(r);
    });
}

// "Agenda de Compromissos  " and the day shown.
void FrmAgenda::legenda()
{
    setWindowTitle(QStringLiteral("Agenda de Compromissos  ") + data->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Switches between the day's view and one customer's view. The customer is looked up first and
// clienteFiltro_ set from the result, since Carregar() at the end picks its query by that field.
void FrmAgenda::FiltrarCliente()
{
    const QString t = codCliente->text().trimmed();
    bool ok = true;
    // Empty text means no filter and gives 0 with ok still true. "57" gives 57, and "5x" gives 0
    // with ok false, which leads to the warning.
    const int c = t.isEmpty() ? 0 : t.toInt(&ok);
    // the view already shown: nothing to read again
    if (ok && c == clienteFiltro_ && (c > 0 || nomeCliente->text().isEmpty())) return;
    std::optional<QString> nome;
    if (c > 0) {
        // The customer's own name comes in the list of models as the entry with code 0. If that
        // entry is absent, the code is treated as not found.
        for (const agenda::Modelo& m : agenda::ModelosDoCliente(db_, c))
            if (m.codigo == 0) nome = m.nome;
        if (!nome) funcoes::Aviso(QStringLiteral("Código  não encontrado!"));
    } else if (!ok) {
        funcoes::Aviso(QStringLiteral("Código  não encontrado!"));
    }
    // An unknown or unreadable code goes back to the day's view, while the text typed stays in the
    // field.
    clienteFiltro_ = nome ? c : 0;
    nomeCliente->setText(nome.value_or(QString()));
    // the customer's view lists every seller's days: the day's choices wait until it is cleared
    grade->setColumnHidden(CData, clienteFiltro_ == 0);
    data->setEnabled(clienteFiltro_ == 0);
    cbfuncionario->parentWidget()->setEnabled(clienteFiltro_ == 0);
    Carregar();
}

bool FrmAgenda::eventFilter(QObject* o, QEvent* e)
{
    // The key counts as handled even when the search is cancelled. Passed on, it could reach
    // keyPressEvent() and open a second search for the grid's current cell.
    if (o == codCliente && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        if (const auto c = s_.pesquisarCliente()) {
            codCliente->setText(QString::number(*c));
            FiltrarCliente();
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void FrmAgenda::ImprimirFicha(int linha)
{
    if (const int c = CodigoDaLinha(linha)) s_.imprimirFicha(c);
}

bool FrmAgenda::RefrescoPendente() const { return refresco_->Pendente(); }

// Returns 0 for a row outside the list, for example -1 when no cell is current. Callers treat 0 as
// "nothing to do", which also protects their later direct use of linhas_[linha].
int FrmAgenda::CodigoDaLinha(int linha) const
{
    return linha >= 0 && linha < int(linhas_.size()) ? linhas_[linha].codigo : 0;
}

// Needs the row's items already in place, since it uses them without a null test. Colours left
// invalid by CorDaLinha keep the grid's own. Setting them changes the items, so it has to run
// while mostrando_ is set.
void FrmAgenda::pintar(int linha, const agenda::LinhaAgenda& l)
{
    const agenda::CorLinha cor = agenda::CorDaLinha(l.nomeCliente, l.codigoStatus, l.codigoStudio);
    for (int c = 0; c < CColunas; ++c) {
        QTableWidgetItem* it = grade->item(linha, c);
        if (cor.fundo.isValid()) it->setBackground(cor.fundo);
        if (cor.fonte.isValid()) it->setForeground(cor.fonte);
        if (cor.negrito) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
    }
}

// Reads first and redraws afterwards. The rows land in a local list, and linhas_ and the grid are
// replaced only once that reading has succeeded; the lists of types, studios and statuses follow,
// then the cells.
void FrmAgenda::Carregar()
{
    if (!grade || !s_.configurada) return;
    legenda();
    const int vendedor = cbfuncionario->currentData().toInt();
    // With neither a seller nor a customer there is nothing to query, so the grid is emptied and
    // linhas_ with it, keeping the two in step.
    if (vendedor <= 0 && clienteFiltro_ == 0) {
        mostrando_ = true;
        linhas_.clear();
        grade->setRowCount(0);
        mostrando_ = false;
        return;
    }
    // a failed read leaves the rows shown as they were
    std::vector<agenda::LinhaAgenda> lidas;
    try {
        // A customer filter takes precedence and ignores seller and day. The day's query also
        // receives the interval and the repetitions from the configuration.
        lidas = clienteFiltro_ ? agenda::LinhasDoCliente(db_, clienteFiltro_)
                               : agenda::AbrirDia(db_, vendedor, cbfuncionario->currentText(), data->selectedDate(),
                                                  s_.intervalo, s_.repeticoes);
    } catch (const std::exception& e) {
        funcoes::Aviso(funcoes::MensagemErroUsuario(e));
        return;
    }
    // From here until the flag is cleared, filling the cells emits cellChanged. Without the flag
    // celulaEditada() would take that for typing and write the values back to the database.
    mostrando_ = true;
    linhas_ = std::move(lidas);
    grade->setRowCount(0);
    // A failure here does not stop the redraw. The appointments are still shown, with the lists as
    // far as they were last read, and a code without a name appears as its number.
    try {
        tipos_ = agenda::TiposDoDia(db_, data->selectedDate());
        estudios_ = agenda::Estudios(db_);
        status_ = agenda::StatusAgenda(db_);
    } catch (const std::exception& e) {
        funcoes::Aviso(funcoes::MensagemErroUsuario(e));
    }
    // Finds the name of a code. With a list holding 1 and 2, code 7 gives the text "7" and code 0
    // gives an empty text.
    const auto nomeDe = [](const std::vector<std::pair<int, QString>>& lista, int codigo) {
        for (const auto& [c, n] : lista)
            if (c == codigo) return n;
        return codigo ? QString::number(codigo) : QString();
    };
    std::vector<std::pair<int, QString>> tipos;
    for (const agenda::TipoServico& t : tipos_) tipos.emplace_back(t.codigo, t.nome);
    grade->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const agenda::LinhaAgenda& l = linhas_[r];
        // a type blocked on this weekday still shows the name it was booked with
        QString tipo = nomeDe(tipos, l.codigoTipoServico);
        // The text being equal to the number is the sign that nomeDe found no name. The type is
        // then looked up singly: 7 shown as "7" becomes its name when the table still has one.
        if (l.codigoTipoServico && tipo == QString::number(l.codigoTipoServico)) {
            if (const auto n = agenda::NomeTipoServico(db_, l.codigoTipoServico)) tipo = *n;
        }
        // The texts are placed by position, so this array, the headers in montarGrade() and the
        // column constants must keep the same order.
        const QString c[CColunas] = {l.hora.toString(QStringLiteral("HH:mm")),
                                     l.codigoCliente ? QString::number(l.codigoCliente) : QString(),
                                     l.nomeCliente,
                                     l.codigoParceiro ? QString::number(l.codigoParceiro) : QString(),
                                     l.nomeParceiro,
                                     tipo,
                                     nomeDe(estudios_, l.codigoStudio),
                                     QStringLiteral("Prod/Serv"),
                                     QStringLiteral("Venda"),
                                     l.nomeModelo,
                                     l.telefone,
                                     l.obs,
                                     nomeDe(status_, l.codigoStatus),
                                     QStringLiteral("Imprimir"),
                                     l.data.toString(QStringLiteral("dd/MM/yyyy"))};
        for (int k = 0; k < CColunas; ++k) {
            auto* it = new QTableWidgetItem(c[k]);
            if (k == CHora || k == CCliente || k == CParceiro || k == CProdServ || k == CVenda || k == CImprimir || k == CData)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            // A code is stored only when it is not 0, so that an unset cell has no data and the
            // delegate opens it on the blank entry. The model column gets no code here, as the row
            // keeps the model's name.
            if (k == CTipo && l.codigoTipoServico) it->setData(Qt::UserRole, l.codigoTipoServico);
            if (k == CEstudio && l.codigoStudio) it->setData(Qt::UserRole, l.codigoStudio);
            if (k == CStatus && l.codigoStatus) it->setData(Qt::UserRole, l.codigoStatus);
            if (k == CProdServ || k == CVenda || k == CImprimir) it->setTextAlignment(Qt::AlignCenter);
            grade->setItem(r, k, it);
        }
        pintar(r, l);
    }
    mostrando_ = false;
}

// Writes one changed cell. It ignores the redraw's own changes, chooses the write by column and
// then asks for a new reading, so the grid ends up showing what the database holds and a refused
// value disappears again.
void FrmAgenda::celulaEditada(int linha, int coluna)
{
    if (mostrando_) return;
    const int codigo = CodigoDaLinha(linha);
    if (!codigo) return;
    const QString t = grade->item(linha, coluna)->text().trimmed();
    bool ok = true;
    // Empty text counts as 0 and passes as a number, which lets an emptied code reach the write.
    // "12a" sets ok to false and is stopped by the code columns; the text columns ignore both
    // results.
    const int n = t.isEmpty() ? 0 : t.toInt(&ok);
    try {
        switch (coluna) {
        // The tests run in order and the first that applies ends the case. On a row with customer
        // 12, typing 30 asks first; answering No leaves without writing and the reading below
        // draws 12 again. Typing 12 once more asks nothing.
        case CCodigo:
            if (!ok)
                funcoes::Aviso(QStringLiteral("Código de cliente inválido: digite só números."));
            else if (n > 0 && linhas_[linha].nomeCliente == agenda::kBloqueado)
                funcoes::Aviso(QStringLiteral("Este horário está bloqueado: desbloqueie-o antes de agendar."));
            // a booking the view shows is replaced only when the clerk says so (No by default)
            else if (n > 0 && linhas_[linha].codigoCliente > 0 && n != linhas_[linha].codigoCliente &&
                     !funcoes::perguntaNao(agenda::PerguntaSubstituirCliente(linhas_[linha])))
                break;
            // the slot as this view showed it: one booked meanwhile elsewhere is refused, never overwritten
            else if (!agenda::DefinirCliente(db_, codigo, n, s_.autor, linhas_[linha].codigoCliente))
                funcoes::Aviso(QStringLiteral("Cliente não encontrado"));
            break;
        case CCodParceiro:
            if (!ok)
                funcoes::Aviso(QStringLiteral("Código de parceiro inválido: digite só números."));
            else if (!agenda::DefinirParceiro(db_, codigo, n, s_.autor))
                funcoes::Aviso(QStringLiteral("Parceiro não encontrado"));
            break;
        case CTelefone: agenda::GravarCampos(db_, codigo, {{"telefone", t.left(14)}}, s_.autor); break;
        // Upper case comes before the cut because some letters grow when converted ("ß" becomes
        // "SS"), and the 255 limit applies to what is stored.
        case CObs: agenda::GravarCampos(db_, codigo, {{"obs", t.toUpper().left(255)}}, s_.autor); break;
        case CTipo:
        case CEstudio:
        case CStatus: {
            // The choice is read from the code and not from the cell's text, which still shows the
            // old name. Code 4 is written as "4"; the blank entry's -1 is written as NULL.
            const int v = grade->item(linha, coluna)->data(Qt::UserRole).toInt();
            const char* campo = coluna == CTipo ? "codigo_tipo_servico" : coluna == CEstudio ? "codigo_studio" : "codigo_status";
            agenda::GravarCampos(db_, codigo, {{campo, v > 0 ? std::optional<QString>(QString::number(v)) : std::nullopt}},
                                 s_.autor);
            break;
        }
        case CModelo: {
            const QVariant v = grade->item(linha, coluna)->data(Qt::UserRole);
            // No code means nothing was chosen from the list, so there is nothing to write.
            if (!v.isValid()) break;
            std::optional<QString> nome;
            for (const agenda::Modelo& m : agenda::ModelosDoCliente(db_, linhas_[linha].codigoCliente))
                if (m.codigo == v.toInt()) {
                    // A model is accepted only with a birth date on record; its name is then
                    // stored, cut to 60 characters.
                    if (m.aniversario)
                        nome = m.nome.left(60);
                    else
                        funcoes::Aviso(QStringLiteral("Este modelo  não possui data de  nascimento, favor cadastrar ou "
                                                      "informar outro modelo!"));
                }
            agenda::GravarCampos(db_, codigo, {{"nome_modelo", nome}}, s_.autor);
            break;
        }
        default: break;
        }
    } catch (const agenda::EAgenda& e) {
        funcoes::Aviso(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // When the outcome is unclear the function leaves at once, without the reading below.
        if (AvisarFalhaAgenda(e, QStringLiteral("o horário das %1 era alterado").arg(linhas_[linha].hora.toString(QStringLiteral("HH:mm"))),
                              QStringLiteral("a alteração foi gravada"), QStringLiteral("digitar de novo")))
            return;
    }
    // Not read at once: the change was signalled from inside the edit that is still ending, and a
    // redraw would delete the items it is using. The cursor then returns to the same cell if that
    // row still exists.
    refresco_->Pedir([this, linha, coluna] {
        Carregar();
        if (linha < grade->rowCount()) grade->setCurrentCell(linha, coluna);
    });
}

// Switches a slot between blocked and free. A slot counts as blocked by its customer name being
// agenda::kBloqueado; one with a real customer is turned away first, so a block cannot hide a
// booking.
void FrmAgenda::Bloquear(int linha)
{
    if (const int c = CodigoDaLinha(linha)) {
        const agenda::LinhaAgenda& l = linhas_[linha];
        if (l.codigoCliente && l.nomeCliente != agenda::kBloqueado) {
            funcoes::Aviso(QStringLiteral("Este horário já tem um agendamento: limpe o cliente antes de bloqueá-lo."));
            return;
        }
        const bool bloqueado = l.nomeCliente == agenda::kBloqueado;
        const QString hora = l.hora.toString(QStringLiteral("HH:mm"));
        try {
            // Receives the state this view was showing, not a fresh reading, alongside the
            // appointment's code.
            agenda::AlternarBloqueio(db_, c, s_.autor, bloqueado);
        } catch (const agenda::EAgenda& e) {
            funcoes::Aviso(QString::fromUtf8(e.what()));
        } catch (const std::exception& e) {
            if (AvisarFalhaAgenda(e,
                                  (bloqueado ? QStringLiteral("o horário das %1 era desbloqueado")
                                             : QStringLiteral("o horário das %1 era bloqueado"))
                                      .arg(hora),
                                  bloqueado ? QStringLiteral("ele foi desbloqueado") : QStringLiteral("ele foi bloqueado"),
                                  QStringLiteral("mudar o bloqueio de novo")))
                return;
        }
        Carregar();
    }
}

// Moves a booking to another date and time. Free and blocked slots are refused before the prompt,
// since they hold no customer to move.
void FrmAgenda::Remarcar(int linha)
{
    const int c = CodigoDaLinha(linha);
    if (!c) return;
    const agenda::LinhaAgenda& l = linhas_[linha];
    if (!l.codigoCliente || l.nomeCliente == agenda::kBloqueado) {
        funcoes::Aviso(QStringLiteral("Este horário não tem agendamento para remarcar."));
        return;
    }
    const auto novo = s_.perguntarNovoHorario(l);
    if (!novo) return;
    const QString hora = l.hora.toString(QStringLiteral("HH:mm"));
    try {
        // The interval and repetitions are those used to open a day, so the target day is handled
        // with the same configuration.
        agenda::Remarcar(db_, c, novo->first, novo->second, s_.intervalo, s_.repeticoes, s_.autor);
        // its products went with it: a window still on the slot it left would write its lines there
        if (janelaProdutos && janelaProdutos->CodigoAgenda() == c) janelaProdutos->close();
    } catch (const agenda::EAgenda& e) {
        funcoes::Aviso(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        if (AvisarFalhaAgenda(e,
                              QStringLiteral("o agendamento das %1 era remarcado para %2 às %3")
                                  .arg(hora, novo->first.toString(QStringLiteral("dd/MM/yyyy")),
                                       novo->second.toString(QStringLiteral("HH:mm"))),
                              QStringLiteral("ele foi remarcado"), QStringLiteral("remarcar de novo")))
            return;
    }
    // Also reached after a refusal by the agenda's rules, so the clerk then sees the present state
    // of the slots.
    Carregar();
}

// Copies a booking to later dates up to the one asked for. The questions come before the write,
// which receives the whole list of targets in a single call.
void FrmAgenda::Repetir(int linha)
{
    const int c = CodigoDaLinha(linha);
    if (!c) return;
    const auto ate = s_.perguntarAte();
    if (!ate) return;
    // The end date has to lie after the booking's own: for one on 10/03/2026, answering 10/03/2026
    // ends here without a message.
    if (*ate <= linhas_[linha].data) return;
    auto alvos = agenda::AlvosRepeticao(db_, c, *ate);
    if (alvos.empty()) {
        funcoes::Aviso(QStringLiteral("O período seleciona é inválido, verifique!"));
        return;
    }
    // Only targets that already have a customer are asked about, and the answer is stored on the
    // target itself for the write to use.
    for (agenda::AlvoRepeticao& a : alvos)
        if (!a.clienteExistente.isEmpty()) a.substituir = funcoes::Pergunta(agenda::PerguntaSubstituir(a, linhas_[linha].hora));
    try {
        orders::agenda::Repetir(db_, c, alvos, s_.autor);
        // Inside the try, so the success message is skipped when the write throws.
        funcoes::Aviso(QStringLiteral("Agendamentos efetuados com sucesso!"));
    } catch (const std::exception& e) {
        if (AvisarFalhaAgenda(e, QStringLiteral("o agendamento era repetido até %1").arg(ate->toString(QStringLiteral("dd/MM/yyyy"))),
                              QStringLiteral("as cópias foram gravadas"), QStringLiteral("repetir de novo")))
            return;
    }
    Carregar();
}

void FrmAgenda::MostrarLog(int linha)
{
    if (const int c = CodigoDaLinha(linha)) s_.mostrarLog(agenda::LogDaLinha(db_, c));
}

// Supplies the delegate's entries. Types, studios and statuses come from the last reading of the
// view; models are queried for each call, because they depend on the row's customer. A row without
// a customer gives an empty list.
std::vector<std::pair<int, QString>> FrmAgenda::Opcoes(int linha, int coluna) const
{
    std::vector<std::pair<int, QString>> r;
    switch (coluna) {
    case CTipo:
        for (const agenda::TipoServico& t : tipos_) r.emplace_back(t.codigo, t.nome);
        break;
    case CEstudio: r = estudios_; break;
    case CStatus: r = status_; break;
    case CModelo:
        if (linha >= 0 && linha < int(linhas_.size()) && linhas_[linha].codigoCliente)
            for (const agenda::Modelo& m : agenda::ModelosDoCliente(db_, linhas_[linha].codigoCliente))
                r.emplace_back(m.codigo, m.nome);
        break;
    default: break;
    }
    return r;
}

// Writes nothing itself. Setting the cell's text fires cellChanged, so the code found goes through
// the same checks and write in celulaEditada() as a typed one. Choosing the code already shown
// changes nothing and fires nothing.
void FrmAgenda::PesquisarCliente(int linha)
{
    const int c = CodigoDaLinha(linha);
    if (!c) return;
    const auto escolhido = s_.pesquisarCliente();
    if (!escolhido) return;
    grade->item(linha, CCodigo)->setText(QString::number(*escolhido));  // the code's own step
}

void FrmAgenda::PesquisarParceiro(int linha)
{
    const int c = CodigoDaLinha(linha);
    if (!c) return;
    const auto escolhido = s_.pesquisarParceiro();
    if (!escolhido) return;
    // As with the customer's code, the text change triggers the write in celulaEditada().
    grade->item(linha, CCodParceiro)->setText(QString::number(*escolhido));
}

void FrmAgenda::ProdutosServicos(int linha)
{
    if (const int c = CodigoDaLinha(linha)) s_.abrirProdutos(c);
}

// A failure to start the sale is shown as an error and goes no further; the agenda stays open on
// the rows it had.
void FrmAgenda::Vender(int linha)
{
    const int c = CodigoDaLinha(linha);
    if (!c) return;
    try {
        s_.iniciarVenda(c);
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
}

// Keys arrive here when the focused widget did not use them. F6 and F7 act by the grid's current
// column; in a column without a search of its own they go on to the base class.
void FrmAgenda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F6 || e->key() == Qt::Key_F7) {
        const int r = grade->currentRow();
        const int c = grade->currentColumn();
        if (e->key() == Qt::Key_F7 && c == CCodigo) {
            s_.abrirCadastro(QStringLiteral("TFrmCadastroClientes"), QStringLiteral("Cadastro de Clientes"));
            return;
        }
        if (e->key() == Qt::Key_F6 && c == CCodigo) return PesquisarCliente(r);
        if (e->key() == Qt::Key_F6 && c == CCodParceiro) return PesquisarParceiro(r);
    }
    QWidget::keyPressEvent(e);
}

// The connection and the services are requested at each opening, so a configuration changed
// between two openings takes effect in the next window.
void RegistrarFormularioAgenda(std::function<QSqlDatabase()> conexao, std::function<FrmAgenda::Servicos()> servicos,
                               std::function<void()> aoFechar)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmAgenda"), [conexao, servicos, aoFechar] {
        auto* f = new FrmAgenda(conexao(), servicos());
        f->setAttribute(Qt::WA_DeleteOnClose);
        // Tied to destruction and not to closing; it is the delete-on-close attribute above that
        // makes closing the window lead to this call.
        if (aoFechar) QObject::connect(f, &QObject::destroyed, aoFechar);
        f->setWindowState(Qt::WindowMaximized);
        return shell::Aberta{f, true};
    });
}

}  // namespace orders::ui
