#include "orders/ui/grade_rascunho.h"

#include "orders/conditional/linhas_condicional.h"

#include "sales/drafts/edicao_rascunho.h"
#include "platform/settings.h"
#include "shell/mensagens.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"
#include "shell/ui/segundo_disparo.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QToolButton>

namespace orders::ui {

void RestaurarLarguras(QTableWidget& grade, const QString& nome)
{
    const QStringList larguras =
        platform::Settings::value(nome, QStringLiteral("larguras")).toString().split(u',', Qt::SkipEmptyParts);
    for (int c = 0; c < larguras.size() && c < grade.columnCount(); ++c)
        if (const int w = larguras[c].toInt(); w > 0) grade.setColumnWidth(c, w);
}

void GuardarLarguras(const QTableWidget& grade, const QString& nome)
{
    QStringList larguras;
    for (int c = 0; c < grade.columnCount(); ++c) larguras << QString::number(grade.columnWidth(c));
    platform::Settings::setValue(nome, QStringLiteral("larguras"), larguras.join(u','));
}

GradeRascunho::~GradeRascunho()
{
    if (!lembrar_.isEmpty()) GuardarLarguras(*this, lembrar_);
}

void GradeRascunho::Lembrar(const QString& nome)
{
    lembrar_ = nome;
    RestaurarLarguras(*this, nome);
}

GradeRascunho::GradeRascunho(const QStringList& titulos, QWidget* parent) : QTableWidget(0, int(titulos.size()), parent)
{
    setHorizontalHeaderLabels(titulos);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (preenchendo_ || !i) return;
        emit celulaDigitada(Chave(i->row()), i->column(), i->text());
    });
}

void GradeRascunho::Preencher(int linhas, const std::function<int(int)>& chave,
                              const std::function<QString(int, int)>& celula)
{
    preenchendo_ = true;
    const int r0 = currentRow(), c0 = currentColumn();
    setRowCount(linhas);
    for (int r = 0; r < linhas; ++r)
        for (int c = 0; c < columnCount(); ++c) {
            auto* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            it->setText(celula(r, c));
            it->setFlags(Editavel(c) ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                                     : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c == 0) it->setData(Qt::UserRole, chave(r));
        }
    if (linhas > 0 && (r0 < 0 || r0 >= linhas)) setCurrentCell(linhas - 1, c0 < 0 ? 0 : c0);
    preenchendo_ = false;
}

int GradeRascunho::Chave(int linha) const
{
    const QTableWidgetItem* i = linha >= 0 ? item(linha, 0) : nullptr;
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

int GradeRascunho::LinhaDaChave(int chave) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (Chave(r) == chave) return r;
    return -1;
}

void GradeRascunho::Editar(int linha, int coluna)
{
    if (linha < 0 || linha >= rowCount()) return;
    setFocus();
    setCurrentCell(linha, coluna);
    if (Editavel(coluna)) editItem(item(linha, coluna));
}

void GradeRascunho::ConfirmarEdicao()
{
    if (!Editando()) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Enter in a cell has the toolkit's delegate ask for its editor's close on a later turn of the loop; a
// refill with fewer rows may free that editor first (the window's deferred frees of what its keys used
// run before the turn): a close asked for an editor that is no longer one of the grid's is let go, as
// reading it would read freed memory.
void GradeRascunho::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica)
{
    if (!editor || !viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).contains(editor)) return;
    QTableWidget::closeEditor(editor, dica);
}

// The cell written from its editor runs the window's handling of what was typed, which may raise a
// box ("Código não encontrado!") whose loop runs the grid's refill with fewer rows and frees that
// editor: the toolkit then hands the freed editor its filter back once the write returns (the
// program died). The editor's freeing waits for the write.
void GradeRascunho::commitData(QWidget* editor)
{
    if (!editor || !viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).contains(editor)) return;
    funcoes::EmUsoNaEntrega emUso(editor);
    QTableWidget::commitData(editor);
}

int GradeRascunho::ProximaEditavel(int coluna) const
{
    for (int c = coluna + 1; c < columnCount(); ++c)
        if (Editavel(c) && !isColumnHidden(c)) return c;
    return -1;
}

PreviaTeclas::PreviaTeclas(QWidget* janela, std::function<bool(QKeyEvent*)> tratar)
    : QObject(janela), janela_(janela), tratar_(std::move(tratar))
{
    qApp->installEventFilter(this);
}

PreviaTeclas::~PreviaTeclas() { qApp->removeEventFilter(this); }

bool PreviaTeclas::eventFilter(QObject* o, QEvent* e)
{
    const bool previa = e->type() == QEvent::ShortcutOverride;
    if ((!previa && e->type() != QEvent::KeyPress) || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w != janela_ && !janela_->isAncestorOf(w)) return false;
    // The window not started yet (its work tables made as it shows): its keys wait for the start
    // and are served as they are handed on, not against tables that may not exist yet.
    if (funcoes::TeclasSeguradas(janela_)) return false;
    // A modal box opened over the window sees its own keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != janela_ && !janela_->isAncestorOf(modal))
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!previa) {
        // the key press after an Alt+letter served below
        if (teclaServida_ && k->key() == teclaServida_) {
            teclaServida_ = 0;
            return true;
        }
        return tratar_(k);
    }
    teclaServida_ = 0;
    // Alt plus a letter would go to the main menu's entry with that letter ("N&FCe" takes Alt+F)
    // before the key press reaches the window: the window's own Alt+letter keys are served first.
    if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || k->key() < Qt::Key_A || k->key() > Qt::Key_Z ||
        !tratar_(k))
        return false;
    k->accept();
    teclaServida_ = k->key();
    return true;
}

bool TratarTeclaInclusao(QWidget* janela, QKeyEvent* e, const TeclasInclusao& t)
{
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = e->key();
    const bool altF = mods == Qt::AltModifier && k == Qt::Key_F;
    std::function<void()> acao;
    if (altF)
        acao = t.finalizar;
    else if (mods == Qt::NoModifier && k == Qt::Key_F2)
        acao = t.incluir;
    else if (mods == Qt::NoModifier && k == Qt::Key_F3)
        acao = t.excluir;
    else if (mods == Qt::NoModifier && k == Qt::Key_F6)
        acao = t.pesquisar;
    else if (mods == Qt::NoModifier && k == Qt::Key_F9)
        acao = t.desconto;
    if (acao) {
        for (GradeRascunho* g : t.grades) g->ConfirmarEdicao();
        acao();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    if (k == Qt::Key_Escape) {
        for (GradeRascunho* g : t.grades)
            if (g->Editando()) return false;
        if (t.vazia && t.vazia())
            janela->close();
        else if (t.finalizar)
            t.finalizar();
        return true;
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && t.enter) return t.enter();
    return false;
}

namespace {

std::optional<QString> escolhidoRascunho(QSqlDatabase db, const shell::ConfigPesquisa& c, QWidget* pai)
{
    // opened by F6 or a button: what is typed right behind it is the search's own
    const auto r = shell::ExecutarPesquisa(db, c, pai, true);
    if (!r) return std::nullopt;
    return r->value(QStringLiteral("codigo")).toString();
}

}  // namespace

shell::ConfigPesquisa PesquisaVendedores()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("vendedores");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome")};
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Vendedores");
    return c;
}

std::optional<QString> PesquisarVendedor(QSqlDatabase db, QWidget* pai) { return escolhidoRascunho(db, PesquisaVendedores(), pai); }

std::optional<QString> PesquisarCliente(QSqlDatabase db, QWidget* pai, bool avancada)
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("clientes");
    c.chave = QStringLiteral("codigo");
    c.titulo = QStringLiteral("Pesquisa De Clientes");
    if (avancada) {
        c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
        c.colunaPesquisa = QStringLiteral("fantasia");
        c.colunas = QStringLiteral("nome, fantasia, codigo, credito, spc");
        c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Fantasia"), QStringLiteral("Código"), QStringLiteral("Credito"),
                        QStringLiteral("SPC")};
        c.filtro = QStringLiteral("ATIVO = TRUE AND 1 = 1");
    } else {
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("nome, codigo, nome_cidade, nome_estado, credito, spc");
        c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Cidade"), QStringLiteral("Estado")};
        c.filtro = QStringLiteral("ATIVO = TRUE");
    }
    return escolhidoRascunho(db, c, pai);
}

QToolButton* BotaoConsultaCliente(QWidget* pai)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("BtnConsultaCliente"));
    b->setText(QStringLiteral("?"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void ConsultarCadastroCliente(QSqlDatabase db, QLineEdit* codigo, const QString& semCodigo,
                              const std::function<void(int)>& cartao)
{
    bool ok = false;
    const int c = codigo->text().trimmed().toInt(&ok);
    if (!ok) {
        funcoes::Aviso(semCodigo);
        codigo->setFocus();
        return;
    }
    if (cartao)
        cartao(c);
    else
        shell::ConsultaCadastroCliente(db, c);
}

std::optional<QString> PesquisarProduto(QSqlDatabase db, QWidget* pai)
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos");
    c.chave = QStringLiteral("codigo");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome, preco_promocao, preco_vista, preco_prazo, estoque");
    c.descricoes = {QStringLiteral("Código"),      QStringLiteral("Produto"),       QStringLiteral("Preço de Promoção"),
                    QStringLiteral("Preço a Vista"), QStringLiteral("Preço a Prazo"), QStringLiteral("Estoque")};
    c.tamanhos = {100, 365};
    c.largura = 910;
    c.comprimento = 500;
    c.filtro = QStringLiteral("ativo = true");
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    return escolhidoRascunho(db, c, pai);
}

std::optional<QString> PesquisarProdutoCondicional(QSqlDatabase db, QWidget* pai, int colunaPadrao)
{
    const condicionais::ColunasPesquisaProduto cp = condicionais::ColunasPesquisaProdutoCondicional(colunaPadrao);
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos");
    c.chave = QStringLiteral("codigo");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = cp.colunas;
    c.descricoes = cp.titulos;
    c.tamanhos = {100, 365};
    // Only active products are offered: the screen takes no other.
    c.filtro = QStringLiteral("ativo = true");
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    return escolhidoRascunho(db, c, pai);
}

shell::ConfigPesquisa PesquisaServicos()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("servicos");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome, valor, aliquota");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Aliquota")};
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Serviços");
    return c;
}

std::optional<QString> PesquisarServico(QSqlDatabase db, QWidget* pai) { return escolhidoRascunho(db, PesquisaServicos(), pai); }

bool LerNumeroDaCelula(const QString& texto, std::optional<Decimal>& valor)
{
    bool numero = true;
    valor = NumeroDigitado(texto, &numero);
    if (!numero) funcoes::Alerta(QStringLiteral("Valor inválido!"));
    return numero;
}

bool DialogoObservacoes(QWidget* pai, QString (&obs)[4], bool somenteLeitura)
{
    QDialog d(pai);
    d.setObjectName(QStringLiteral("FrmManutencaoVendasObs"));
    d.setWindowTitle(QStringLiteral("Observação"));
    auto* v = new QVBoxLayout(&d);
    QLineEdit* campos[4];
    for (int i = 0; i < 4; ++i) {
        campos[i] = new QLineEdit(&d);
        campos[i]->setMaxLength(40);  // the notes' columns, all of it in view
        campos[i]->setMinimumWidth(campos[i]->fontMetrics().averageCharWidth() * 44);
        campos[i]->setText(obs[i]);
        campos[i]->setObjectName(QStringLiteral("obs%1").arg(i + 1));
        campos[i]->setEnabled(!somenteLeitura);
        v->addWidget(campos[i]);
        if (i > 0) QObject::connect(campos[i - 1], &QLineEdit::returnPressed, campos[i], qOverload<>(&QWidget::setFocus));
    }
    // Plain buttons: a button box makes its first button the default at showing, and Enter on the
    // first line would close the dialog. Enter moves from line to line; on the last, to "Confirmar".
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), &d);
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    confirmar->setEnabled(!somenteLeitura);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), &d);
    for (QPushButton* b : {confirmar, cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    QObject::connect(campos[3], &QLineEdit::returnPressed, confirmar, qOverload<>(&QWidget::setFocus));
    QObject::connect(confirmar, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
    v->addLayout(botoes);
    // opened by a key (Ctrl+O): the notes typed right behind it are its own
    const bool confirmado = funcoes::ExecutarModalDigitado(d) == QDialog::Accepted;
    for (int i = 0; i < 4; ++i) obs[i] = campos[i]->text();
    return confirmado && !somenteLeitura;
}

QString DicaPesquisa() { return QStringLiteral("Tecle [F6] Para Pesquisar"); }

QString TextoFaceDebito(int face) { return face >= 1 && face <= 4 ? QStringLiteral("Débito: faixa %1").arg(face) : QString(); }

}  // namespace orders::ui
