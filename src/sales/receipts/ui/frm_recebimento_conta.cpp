/*
 * Receives payment of a customer's open titles at the till. A customer code, typed, searched for
 * or found from a title, fills the vector titulos; the buttons mark its entries as settled, and
 * closing the account turns the marked ones into a receipt. The grid's model reads that same
 * vector through a pointer, so a handler that changes a title calls totalizar to bring totals and
 * rows up to date. An enabled abrir_conta means a customer is still being chosen, a disabled one
 * that an account is open, and resetar leads back to the first state. Marks live only in memory
 * until FecharContaClick posts them through RecebeConta.
 */
#include "sales/receipts/ui/frm_recebimento_conta.h"

#include "finance/receivables/recibo_lancamento.h"

#include "cash/comprovantes.h"
#include "cash/funcoes_caixa.h"
#include "cash/recebimento/comprovantes_recebimento.h"
#include "cash/recebimento/ui/frm_venda_titulo.h"
#include "platform/report/saida.h"
#include "sales/receipts/extrato_conta.h"
#include "sales/receipts/ui/frm_pagamento_recebimento.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/letras_da_janela.h"
#include "shell/ui/modal.h"

#include <QAction>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace RecebimentoConta {

// Points at the window built last and goes back to null when that window is destroyed, so it has
// to be tested before use.
TFrmRecebimentoConta* FrmRecebimentoConta = nullptr;

namespace {

// The position of a title here is the column number used by the switch and the alignment test in
// data(): a column inserted in the middle shifts both.
const char* const kColunasTitulos[] = {"Vencimento", "Documento", "Nº Protocolo", "Parcela", "Valor", "Débito Ac.",
                                       "Atraso", "Valor Atual", "Débito Ac. Atual", "Tipo De Baixa", "Emissão",
                                       "Nº Lanc."};
// An invalid date becomes an empty cell.
QString dataTela(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString valorTela(Currency v) { return v.toStringBR(2, true); }

}  // namespace

// The count comes from the title array, so a new title widens the grid by itself, but its cells
// stay empty until data() gets a matching case.
int ModeloTitulos::columnCount(const QModelIndex&) const { return static_cast<int>(std::size(kColunasTitulos)); }

// Only horizontal captions within the array are answered here; other roles and the row numbers go
// to the base class. The captions hold accented letters, hence fromUtf8.
QVariant ModeloTitulos::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < columnCount())
        return QString::fromUtf8(kColunasTitulos[s]);
    return QAbstractTableModel::headerData(s, o, role);
}

// Nothing is cached: each cell is read from the live title of its row, so a change in titulos
// shows up once Atualizar or a repaint makes the view ask again.
QVariant ModeloTitulos::data(const QModelIndex& i, int role) const
{
    // The row is checked before the vector is indexed; a row outside the list gives an empty
    // value.
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const Titulo& t = (*titulos_)[static_cast<size_t>(i.row())];
    // Columns 4, 5, 7 and 8 are the money ones and align right; the others keep the view's
    // default.
    if (role == Qt::TextAlignmentRole)
        return (i.column() == 4 || i.column() == 5 || i.column() == 7 || i.column() == 8)
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (i.column()) {
    case 0: return dataTela(t.figuras.vencimento);
    case 1: return t.documento;
    case 2: return t.numeroProtocolo;
    case 3: return t.abc;
    case 4: return valorTela(t.figuras.valor);
    case 5: return valorTela(t.debitoAcumulado);
    // The days go out as a number, not as text like the money and date cells around them.
    case 6: return t.atual.dias;
    case 7: return valorTela(t.atual.valor);
    case 8: return valorTela(t.debitoAcumuladoJuros);
    // The mark is a single character, wrapped in a string so that the cell shows it as text.
    case 9: return QString(t.marca);
    case 10: return dataTela(t.emissao);
    case 11: return t.lancamento;
    }
    return {};
}

// A full reset covers changed values as well as added or removed rows. It also makes the view drop
// its current row, which is why totalizar saves and restores it.
void ModeloTitulos::Atualizar()
{
    beginResetModel();
    endResetModel();
}

// Builds the header fields, the grid and the totals panel, wires them and ends in resetar, so a
// new window starts in the same state as one that has just finished a receipt.
TFrmRecebimentoConta::TFrmRecebimentoConta(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    FrmRecebimentoConta = this;
    setObjectName(QStringLiteral("FrmRecebimentoConta"));
    setWindowTitle(QStringLiteral("Recebimento De Conta"));
    numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    // The till's parameters are read once per window: a setting changed while it is open is seen
    // only by the next window built.
    parametros_ = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db);
    // keys typed right behind the key that opens the payment reach it
    mostrarPagamento = [](TFrmRecebimentoConta2& d) { return funcoes::ExecutarModalDigitado(d) == QDialog::Accepted; };
    funcoes::GuardarTeclasDeJanelaFechada();

    auto* cab = new QGridLayout;
    codigo_cliente = new QLineEdit(this);
    codigo_cliente->setObjectName(QStringLiteral("codigo_cliente"));
    codigo_cliente->setMaxLength(9);
    codigo_cliente->setToolTip(QStringLiteral("[F6] - Pesquisar Código"));
    // The upper limit of nine digits keeps the code within an int, so the later toInt() calls
    // cannot overflow.
    codigo_cliente->setValidator(new QIntValidator(0, 999999999, codigo_cliente));
    codigo_cliente->installEventFilter(this);  // a letter there opens the customer search
    nome_cliente = new QLabel(this);
    codigo_vendedor = new QLineEdit(this);
    codigo_vendedor->setValidator(new QIntValidator(0, 999999999, codigo_vendedor));
    nome_vendedor = new QLabel(this);
    campo_pesquisa = new QComboBox(this);
    campo_pesquisa->addItems({QStringLiteral("NENHUM"), QStringLiteral("DOCUMENTO"), QStringLiteral("NUMERO PROTOCOLO")});
    valor_pesquisa = new QLineEdit(this);
    abrir_conta = new QPushButton(QStringLiteral("Abrir &Conta"), this);
    abrir_gaveta = new QPushButton(QStringLiteral("Abrir &Gaveta"), this);
    cab->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    cab->addWidget(codigo_cliente, 0, 1);
    cab->addWidget(nome_cliente, 0, 2);
    cab->addWidget(abrir_conta, 0, 3);
    cab->addWidget(abrir_gaveta, 0, 4);
    auto* rotVendedor = new QLabel(QStringLiteral("Vendedor"), this);
    auto* rotCampo = new QLabel(QStringLiteral("Campo Pesquisa"), this);
    auto* rotValor = new QLabel(QStringLiteral("Valor Pesquisa"), this);
    cab->addWidget(rotVendedor, 1, 0);
    cab->addWidget(codigo_vendedor, 1, 1);
    cab->addWidget(nome_vendedor, 1, 2);
    cab->addWidget(rotCampo, 2, 0);
    cab->addWidget(campo_pesquisa, 2, 1);
    cab->addWidget(rotValor, 2, 2);
    cab->addWidget(valor_pesquisa, 2, 3);
    // One parameter governs both the seller row and the title search row. With it off,
    // campo_pesquisa stays on its first item and PesquisaExit has nothing to do.
    const bool comVendedor = parametros_.Texto(QStringLiteral("selecionar_vendedor")).trimmed() == QLatin1String("S");
    for (QWidget* w : std::initializer_list<QWidget*>{rotVendedor, codigo_vendedor, nome_vendedor, rotCampo,
                                                      campo_pesquisa, rotValor, valor_pesquisa})
        w->setVisible(comVendedor);

    painelTitulos = new QWidget(this);
    auto* vt = new QVBoxLayout(painelTitulos);
    vt->setContentsMargins(0, 0, 0, 0);
    GridReceber = new QTableView(painelTitulos);
    // The model keeps the address of the titulos member, so an account is loaded by refilling that
    // vector in place, followed by Atualizar.
    modelo_ = new ModeloTitulos(&titulos, this);
    GridReceber->setModel(modelo_);
    GridReceber->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridReceber->setSelectionMode(QAbstractItemView::SingleSelection);
    GridReceber->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridReceber->installEventFilter(this);  // "P" there is the window's, not the grid's search
    vt->addWidget(GridReceber);

    painelTotais = new QWidget(this);
    auto* tot = new QFormLayout(painelTotais);
    // Takes the member pointer by reference, so the call both creates the editor and stores it in
    // the member. The name is plain Latin-1, while the label may carry accents and is read as
    // UTF-8.
    const auto valor = [&](funcoes::EditorValor*& e, const char* nome, const char* rotulo, bool ro) {
        e = new funcoes::EditorValor(QString::fromLatin1(nome), painelTotais, ro);
        e->DefinirRotulo(QString::fromUtf8(rotulo));
        tot->addRow(QString::fromUtf8(rotulo), e);
    };
    valor(total_receber, "total_receber", "Total A Receber", true);
    valor(total_recebido, "total_recebido", "Total Recebido", true);
    valor(valor_parcial, "valor_parcial", "Valor Parcial", false);
    novo_vencimento = new QLineEdit(painelTotais);
    novo_vencimento->setObjectName(QStringLiteral("novo_vencimento"));
    // With this mask an untouched field still returns its slashes, so isEmpty() on the text does
    // not tell that no date was typed; BaixarParcialClick strips the slashes first.
    novo_vencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    tot->addRow(QStringLiteral("Alterar Vencimento"), novo_vencimento);
    valor(valor_baixar, "valor_baixar", "Valor Baixar", false);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](QPushButton*& b, const char* texto) {
        b = new QPushButton(QString::fromUtf8(texto), painelTotais);
        botoes->addWidget(b);
    };
    botao(baixar_parcial, "Baixar &Parcial");
    botao(baixar_total, "Baixar &Total");
    botao(estornar_baixa, "&Estornar Baixa");
    botao(imprimir_extrato, "&Imprimir Extrato");
    botao(fechar_conta, "&Fechar Conta");
    botao(baixar_valor, "Baixar &Valor");
    tot->addRow(botoes);

    auto* v = new QVBoxLayout(this);
    v->addLayout(cab);
    v->addWidget(painelTitulos, 1);
    v->addWidget(painelTotais);

    connect(abrir_conta, &QPushButton::clicked, this, &TFrmRecebimentoConta::AbrirContaClick);
    connect(abrir_gaveta, &QPushButton::clicked, this, [] { funcoes::Alerta(QStringLiteral("Botão desativado!")); });
    connect(codigo_cliente, &QLineEdit::editingFinished, this, &TFrmRecebimentoConta::CodigoClienteEditado);
    connect(codigo_vendedor, &QLineEdit::editingFinished, this, &TFrmRecebimentoConta::CodigoVendedorEditado);
    connect(valor_pesquisa, &QLineEdit::editingFinished, this, &TFrmRecebimentoConta::PesquisaExit);
    connect(baixar_total, &QPushButton::clicked, this, &TFrmRecebimentoConta::BaixarTotalClick);
    connect(estornar_baixa, &QPushButton::clicked, this, &TFrmRecebimentoConta::EstornarBaixaClick);
    connect(baixar_parcial, &QPushButton::clicked, this, &TFrmRecebimentoConta::BaixarParcialClick);
    connect(baixar_valor, &QPushButton::clicked, this, &TFrmRecebimentoConta::BaixarValorClick);
    connect(fechar_conta, &QPushButton::clicked, this, &TFrmRecebimentoConta::FecharContaClick);
    connect(imprimir_extrato, &QPushButton::clicked, this, &TFrmRecebimentoConta::ImprimirExtratoClick);
    connect(GridReceber, &QTableView::doubleClicked, this, &TFrmRecebimentoConta::CelulaDuploClique);
    auto* comprou = new QAction(QStringLiteral("O Que Comprou ?"), GridReceber);
    // With this policy Qt builds the grid's right-click menu from the actions added to it; no
    // handler of its own is needed.
    GridReceber->setContextMenuPolicy(Qt::ActionsContextMenu);
    GridReceber->addAction(comprou);
    connect(comprou, &QAction::triggered, this, &TFrmRecebimentoConta::OQueComprouClick);
    // Comes last because resetar touches the editors, both panels and the model, which must all
    // exist by then.
    resetar();
}

TFrmRecebimentoConta::~TFrmRecebimentoConta()
{
    // The test keeps an older window, closed late, from wiping the pointer to a newer one.
    if (FrmRecebimentoConta == this) FrmRecebimentoConta = nullptr;
}

// Checks the typed code and shows the customer's name. An empty field only clears the name; an
// unknown code is erased too, and AbrirContaClick relies on that empty field to know that the
// check failed.
void TFrmRecebimentoConta::CodigoClienteEditado()
{
    const QString codigo = codigo_cliente->text().trimmed();
    if (codigo.isEmpty()) {
        nome_cliente->clear();
        return;
    }
    const auto nome = NomeClienteConta(db_, codigo.toInt());
    if (!nome) {
        // Erased before the warning is shown: if the message taking the focus makes the field
        // report its end of editing again, the second pass finds it empty and returns without
        // another warning.
        codigo_cliente->clear();
        nome_cliente->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo_cliente->setFocus();
        return;
    }
    nome_cliente->setText(*nome);
}

// Opens the customer search, by F6 or, with digitada true, by a character typed in the code field.
// A cancelled search returns without touching the fields.
void TFrmRecebimentoConta::PesquisarCliente(bool digitada)
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("clientes");
    c.chave = QStringLiteral("codigo");
    c.titulo = QStringLiteral("Pesquisa De Clientes");
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmRecebimentoContaClientes");
    // The quick search looks up by name with two columns; the other one is the advanced kind,
    // looks up by trade name and also shows credit and SPC.
    if (parametros_.Logico(QStringLiteral("pesquisa_rapida_recebimento"))) {
        c.colunas = QStringLiteral("nome, codigo");
        c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
        c.colunaPesquisa = QStringLiteral("nome");
    } else {
        c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
        c.colunas = QStringLiteral("nome, fantasia, codigo, credito, spc");
        c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Fantasia"), QStringLiteral("Código"),
                        QStringLiteral("Credito"), QStringLiteral("SPC")};
        c.colunaPesquisa = QStringLiteral("fantasia");
    }
    const auto escolhido = shell::ExecutarPesquisa(db_, c, this, digitada);
    if (!escolhido) return;
    codigo_cliente->setText(escolhido->value(QStringLiteral("codigo")).toString());
    // setText does not emit editingFinished, so the check that fills in the name is called by
    // hand.
    CodigoClienteEditado();
    // Leaves the focus on the button, where Enter presses it through keyPressEvent and opens the
    // account.
    abrir_conta->setFocus();
}

// The seller's counterpart of PesquisarCliente, always on name and code. The chosen code goes
// through CodigoVendedorEditado just as a typed one does.
void TFrmRecebimentoConta::PesquisarVendedor()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("vendedores");
    c.chave = QStringLiteral("codigo");
    c.titulo = QStringLiteral("Pesquisa De Vendedores");
    c.filtro = QStringLiteral("1 = 1");
    c.colunas = QStringLiteral("nome, codigo");
    c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.colunaPesquisa = QStringLiteral("nome");
    c.nome = QStringLiteral("FrmRecebimentoContaVendedores");
    const auto escolhido = shell::ExecutarPesquisa(db_, c, this);
    if (!escolhido) return;
    codigo_vendedor->setText(escolhido->value(QStringLiteral("codigo")).toString());
    CodigoVendedorEditado();
}

void TFrmRecebimentoConta::CodigoVendedorEditado()
{
    const QString codigo = codigo_vendedor->text().trimmed();
    // Cleared before the lookup, so an empty or refused code never stays beside the previous
    // seller's name.
    nome_vendedor->clear();
    if (codigo.isEmpty()) return;
    const auto nome = NomeVendedorConta(db_, codigo.toInt());
    if (!nome) {
        codigo_vendedor->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        return;
    }
    nome_vendedor->setText(*nome);
}

// Loads the customer's titles and brings them to today's values; false, after a notice, when there
// are none. It runs before AbrirContaClick changes the screen, so a customer without debt leaves
// the window ready for another code.
bool TFrmRecebimentoConta::iniciaContas()
{
    titulos = LerTitulos(db_, codigo_cliente->text().toInt());
    if (titulos.empty()) {
        funcoes::Aviso(QStringLiteral("Cliente não Possui Débito !"));
        return false;
    }
    const bool perguntar = parametros_.Logico(QStringLiteral("perguntar_calcular_juros"));
    // The question appears only when the parameter asks for it. With the parameter off, calcular
    // is true at once; with it on, the cashier's answer decides.
    const bool calcular = !perguntar || funcoes::Pergunta(QStringLiteral("Deseja calcular o juros?"));
    CalculaTitulos(titulos, Financeiro::RegraJuros::Ler(db_, funcoes::NumeroEstacao()),
                   UFuncoesCaixa::RelogioNegocio::Hoje(), calcular);
    return true;
}

// Moves the window from choosing a customer to an open account. Any early return leaves the code
// field enabled for another try.
void TFrmRecebimentoConta::AbrirContaClick()
{
    if (codigo_cliente->text().trimmed().isEmpty()) {
        nome_cliente->clear();
        funcoes::Alerta(QStringLiteral("Código Do Cliente não Foi informado !"));
        codigo_cliente->setFocus();
        return;
    }
    // A code without a name has not been checked yet. The check empties the field when it refuses
    // the code, so the next line stops in that case.
    if (nome_cliente->text().isEmpty()) CodigoClienteEditado();
    if (codigo_cliente->text().trimmed().isEmpty()) return;
    if (!iniciaContas()) {
        codigo_cliente->setFocus();
        return;
    }
    // The code is locked while its titles are on screen, because FecharContaClick reads the
    // customer from this field again. The disabled button is also the sign, used by Esc and by
    // PesquisaExit, that an account is open.
    codigo_cliente->setEnabled(false);
    abrir_conta->setEnabled(false);
    painelTitulos->setVisible(true);
    painelTotais->setVisible(true);
    totalizar();
    focar(0);
    GridReceber->setFocus();
}

// Finds the customer through one of his titles, opens the account and puts the cursor on that
// title. It does nothing with the first item chosen or while an account is already open.
void TFrmRecebimentoConta::PesquisaExit()
{
    const int item = campo_pesquisa->currentIndex();
    if (item == 0 || !abrir_conta->isEnabled()) return;
    const QString texto = valor_pesquisa->text().trimmed();
    if (texto.isEmpty()) {
        funcoes::Alerta(QStringLiteral("Nenhuma valor para pesquisar!"));
        return;
    }
    // Item 0 has returned above, so 1 is the document and the remaining item the protocol number.
    const CampoPesquisa campo = item == 1 ? CampoPesquisa::Documento : CampoPesquisa::Protocolo;
    // Zero stands for no open title with that number.
    const int cliente = ClienteDoTitulo(db_, campo, texto);
    if (cliente == 0) {
        funcoes::Aviso(item == 1 ? QStringLiteral("Documento não encontrado ou já foi recebido!")
                                 : QStringLiteral("Nº Protocolo não encontrado ou já foi recebido!"));
        valor_pesquisa->clear();
        valor_pesquisa->setFocus();
        return;
    }
    codigo_cliente->setText(QString::number(cliente));
    CodigoClienteEditado();
    AbrirContaClick();
    // Stops at the first title that matches. If the account did not open, the list is empty and
    // the loop does nothing.
    for (size_t i = 0; i < titulos.size(); ++i)
        if ((campo == CampoPesquisa::Documento && QString::number(titulos[i].documentoLanc) == texto) ||
            (campo == CampoPesquisa::Protocolo && titulos[i].numeroProtocolo == texto)) {
            focar(static_cast<int>(i));
            break;
        }
}

// The row the handlers act on: the current one, the first when the grid has none, or -1 for an
// empty list. Callers must test for the negative value before indexing titulos.
int TFrmRecebimentoConta::focado() const
{
    const QModelIndex i = GridReceber->currentIndex();
    return i.isValid() ? i.row() : (titulos.empty() ? -1 : 0);
}

void TFrmRecebimentoConta::focar(int linha)
{
    // Rows outside the list are ignored, so totalizar can hand back the -1 it got from focado.
    if (linha < 0 || linha >= static_cast<int>(titulos.size())) return;
    GridReceber->setCurrentIndex(modelo_->index(linha, 0));
}

// Has to run after each change to the titles. The focused row is taken first because the model
// reset loses it, and the accumulated debts are written into the titles before the rows are
// redrawn.
void TFrmRecebimentoConta::totalizar()
{
    const int f = focado();
    totais = TotalizaContas(titulos);
    TotalizaDebitoAcumulado(titulos);
    total_receber->DefinirValor(totais.aReceber);
    total_recebido->DefinirValor(totais.recebido);
    modelo_->Atualizar();
    focar(f);
}

// Settles the focused title in memory only; no database is passed here. BaixarTotal changes the
// mark and totalizar carries it to the totals and the grid.
void TFrmRecebimentoConta::BaixarTotalClick()
{
    const int f = focado();
    if (f < 0) return;
    BaixarTotal(titulos[static_cast<size_t>(f)]);
    totalizar();
}

// Undoes the mark of the focused title, again in memory only; other marked titles keep theirs.
void TFrmRecebimentoConta::EstornarBaixaClick()
{
    const int f = focado();
    if (f < 0) return;
    EstornarBaixa(titulos[static_cast<size_t>(f)]);
    totalizar();
}

// The double click has already made its row the current one, so focado finds the title without the
// index sent by the signal.
void TFrmRecebimentoConta::CelulaDuploClique()
{
    const int f = focado();
    if (f < 0) return;
    AlternarBaixa(titulos[static_cast<size_t>(f)]);
    totalizar();
}

// Settles part of the focused title, optionally giving it a new due date. A refused amount or date
// returns before the fields are cleared, so the cashier corrects it without losing the marks.
void TFrmRecebimentoConta::BaixarParcialClick()
{
    const int f = focado();
    if (f < 0) return;
    if (!funcoes::ConferirValores({valor_parcial})) return;
    std::optional<QDate> venc;
    // Takes out the slashes that the input mask leaves in an empty field: "//" becomes empty and
    // venc stays unset, meaning that no new due date was given.
    const QString textoData = novo_vencimento->text().remove(u'/').trimmed();
    if (!textoData.isEmpty()) {
        // Also catches dates that fit the mask but do not exist, such as 31/02/2025.
        const QDate d = QDate::fromString(novo_vencimento->text(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            funcoes::Alerta(QStringLiteral("Data inválida !"));
            novo_vencimento->clear();
            novo_vencimento->setFocus();
            return;
        }
        venc = d;
    }
    // The whole list goes along with the index, since an amount may spread over other titles;
    // espalhou reports that it did.
    const Resultado r = BaixarParcial(titulos, static_cast<size_t>(f), valor_parcial->Valor(), venc);
    if (!r.ok()) {
        funcoes::Alerta(r.alerta);
        valor_parcial->setFocus();
        return;
    }
    valor_parcial->DefinirValor(Currency());
    novo_vencimento->clear();
    totalizar();
    // After a spread there is no single next title to treat, so the focus goes to closing the
    // account.
    if (r.espalhou) {
        fechar_conta->setFocus();
        return;
    }
    GridReceber->setFocus();
    // Moves on to the next title: from row 2 of five rows, counted from 0, to row 3; on the last
    // one the cursor stays.
    if (f + 1 < static_cast<int>(titulos.size())) focar(f + 1);
}

// Settles titles by one amount for the account. An empty field is passed as no value at all, which
// is different from a typed zero, and BaixarValor decides what each means.
void TFrmRecebimentoConta::BaixarValorClick()
{
    std::optional<Currency> v;
    if (!valor_baixar->text().trimmed().isEmpty()) {
        if (!funcoes::ConferirValores({valor_baixar})) return;
        v = valor_baixar->Valor();
    }
    const Resultado r = BaixarValor(titulos, v);
    if (!r.ok()) {
        funcoes::Alerta(r.alerta);
        valor_baixar->setFocus();
        return;
    }
    // Emptied rather than set to zero, so the next click again counts as no amount given.
    valor_baixar->clear();
    totalizar();
    fechar_conta->setFocus();
}

// Closes the account: manager's release, seller, amount, payment dialog, register check, posting
// and printing, in that order. The database receipt is written only by RecebeConta near the end;
// what fails earlier leaves no receipt behind.
void TFrmRecebimentoConta::FecharContaClick()
{
    // The checks below rest on totais.recebido, so it is computed afresh from the marks.
    totalizar();
    auto& host = UFuncoesCaixa::Host();
    // Read once, so that the receipt's date and time come from the same instant: two readings
    // around midnight could pair the old date with 00:00. It is the moment of closing, before the
    // payment dialog is shown.
    const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
    // the receipt checks the release again and writes it into the manager log
    std::optional<platform::SessaoUsuario> gerente;
    if (RecebimentoPedeGerente(parametros_, totais.recebido)) {
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) {
            funcoes::Alerta(kRecebimentoSemGerente);
            valor_parcial->DefinirValor(Currency());
            valor_baixar->DefinirValor(Currency());
            total_recebido->DefinirValor(Currency());
            EstornarBaixaClick();
            return;
        }
        // Kept right after the release and handed on in the request, since RecebeConta needs to
        // know who released the receipt.
        gerente = UFuncoesUsuarios::sessao_gerente();
    }
    const bool comVendedor = parametros_.Texto(QStringLiteral("selecionar_vendedor")).trimmed() == QLatin1String("S");
    // Returns without resetting: the marks stay and only the seller has to be filled in.
    if (comVendedor && codigo_vendedor->text().trimmed().isEmpty()) {
        funcoes::Alerta(QStringLiteral("Código Vendedor não informado!"));
        codigo_vendedor->setFocus();
        return;
    }
    // Also the way out of an account without receiving: Esc comes here, finds nothing marked, and
    // the window goes back to choosing a customer.
    if (totais.recebido <= Currency()) {
        funcoes::Aviso(QStringLiteral("Nenhuma Conta Baixada !"));
        resetar();
        return;
    }
    const int estacao = funcoes::NumeroEstacao();
    // The card and cheque work tables of the station start empty for each receipt.
    LimparTabelasTrabalho(db_, estacao);
    // The credit is read now because the dialog offers it as a way to pay.
    const Currency credito = CreditoCompraConta(db_, codigo_cliente->text().toInt());
    TFrmRecebimentoConta2 dialogo(db_, parametros_, totais.recebido, totais.valorJuros, credito,
                                  parametros_.Logico(QStringLiteral("exibir_juros_recebimento")), this);
    // Titles and customer are set before the dialog is shown: the due date extra needs the titles,
    // and the cheque instalments are generated for this customer.
    dialogo.DefinirTitulos(Marcados(titulos));
    dialogo.DefinirCliente(codigo_cliente->text().toInt());
    // Both the dialog's result and its own flag must agree. Giving up the payment drops the
    // account with all its marks, not just the dialog.
    if (!mostrarPagamento(dialogo) || !dialogo.Confirma) {
        resetar();
        return;
    }
    // the register open now: the window may have stayed open over a closing and the next opening,
    // or the manager's reopening of a day
    try {
        // Throws when the register cannot receive. It comes before the request is filled so that a
        // refusal posts nothing.
        UFuncoesCaixa::StatusCaixaOk(false, false, db_);
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Recebimento não foi efetuado!\r") + funcoes::MensagemErroUsuario(e));
        resetar();
        return;
    }
    PedidoRecebimento pedido;
    pedido.estacao = estacao;
    // Taken again after the check, together with the shift: the number stored by the constructor
    // may belong to a register closed since.
    numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    pedido.numeroCaixa = numeroCaixa;
    pedido.turno = UFuncoesCaixa::vTurno;
    pedido.hoje = agora.date();
    pedido.hora = agora.time();
    pedido.codigoCliente = codigo_cliente->text().toInt();
    pedido.nomeCliente = nome_cliente->text();
    // Without seller selection the request keeps its default seller fields, whatever the hidden
    // editors hold.
    if (comVendedor) {
        pedido.codigoVendedor = codigo_vendedor->text().toInt();
        pedido.nomeVendedor = nome_vendedor->text();
    }
    pedido.codigoUsuario = host.UsuarioId();
    pedido.nomeUsuario = host.UsuarioNome();
    const QString tipo = parametros_.Texto(QStringLiteral("tipo_rec_parc")).trimmed().toUpper();
    // Only the first letter counts, in upper case and without blanks: " parcial" gives P, and a
    // blank parameter gives A.
    pedido.tipoRecParc = tipo.isEmpty() ? u'A' : tipo.at(0);
    pedido.controlarCartoes = parametros_.Texto(QStringLiteral("controlar_cartoes")).trimmed().toUpper() ==
                              QLatin1String("S");
    // Only the marked titles go into the request; the others are used later for the debt left on
    // the printed receipt.
    pedido.titulos = Marcados(titulos);
    pedido.pagamento = dialogo.Resultado();
    pedido.gerente = gerente;
    pedido.sessao = UFuncoesUsuarios::SessaoAtual();
    // Asked now, before anything is locked.
    pedido.gerarCreditoComTroco = PerguntaCreditoTroco(pedido.pagamento) &&
                                  funcoes::Pergunta(QStringLiteral("Gerar credito de Compra utilizando o troco?"));
    int lancamento = 0;
    try {
        lancamento = RecebeConta(db_, pedido);
    } catch (const std::exception& e) {
        // a receipt that may stand is never told undone: received again, the money would be counted twice;
        // the marked titles stay on the screen for the check
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Recebimento não foi efetuado!\r") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o recebimento era gravado"), QStringLiteral("ele foi efetuado"),
             QStringLiteral("a conta do cliente e o caixa"), QStringLiteral("receber de novo"), {}}));
        // A failure known to have written nothing resets the window. An uncertain one keeps the
        // account on screen.
        if (!funcoes::DesfechoIncerto(e)) resetar();
        return;
    }
    // Must come before resetar, which empties the list from which the remaining titles are taken.
    imprimirRecibo(lancamento, TitulosRestantes(titulos));
    resetar();
}

// Prints the posted receipt by the printer setting, of which only the first two characters are
// compared. restantes holds the titles still owed, and each early return simply leaves the receipt
// unprinted.
void TFrmRecebimentoConta::imprimirRecibo(int lancamento, const std::vector<Titulo>& restantes)
{
    // Rules two questions: the one before printing and, on the text printer, the offer of another
    // copy.
    const bool perguntar = parametros_.Texto(QStringLiteral("pergunta_imprime_recibo")).trimmed().toUpper() ==
                           QLatin1String("S");
    const QString impressora = parametros_.Texto(QStringLiteral("impressora")).trimmed();
    // "00 - Não Imprimir Recibo": nothing to ask.
    if (impressora.left(2) == QLatin1String("00")) return;
    if (perguntar && !funcoes::Pergunta(QStringLiteral("Deseja imprimir o Recibo?"))) return;
    // The text receipt needs both the 04 setting and a printer in the system; 04 without one falls
    // to the graphic receipt.
    const bool texto = impressora.left(2) == QLatin1String("04") && ContasReceber::HaImpressoraNoSistema();
    // the system's printer and the other printer print the A4 receipt when the cashier says so
    const bool folha = impressora.left(2) == QLatin1String("01") || impressora.left(2) == QLatin1String("03");
    if (folha && !funcoes::Pergunta(QStringLiteral("Deseja imprimir na Jato de Tinta/Laser ?"))) return;
    // the receipt is posted: a failure from here on (its rows read back, the printer) only leaves it
    // unprinted, told so, and the screen is reset for the next customer as after any receipt
    try {
        if (!texto) {
            // the graphic receipt: on the system printer, or previewed and saved as PDF where no
            // receipt printer prints it (then told how one is set); never asked to print "again"
            const ContasReceber::ResultadoRecibo r = ContasReceber::ImprimirReciboLancamento(
                db_, lancamento, windowTitle(), UFuncoesCaixa::RelogioNegocio::Agora());
            // The message for a print that was sent is kept quiet; any other text is shown to the
            // cashier.
            if (!r.mensagem.isEmpty() && r.mensagem != ContasReceber::kImpressaoEnviada) funcoes::Aviso(r.mensagem);
            return;
        }
        const ConfigRecibo cfg = ConfigRecibo::De(parametros_);
        const EmpresaRecibo empresa = EmpresaRecibo::Ler(db_);
        const DadosRecibo dados = DadosRecibo::Ler(db_, lancamento);
        // The debt printed is the sum still to receive over the remaining titles, not the total
        // from before this receipt.
        const Currency devido = TotalizaContas(restantes).aReceber;
        const QString outra = parametros_.Texto(QStringLiteral("outra_impressora"));
        // Composes the receipt again on each call, so a second copy carries its own time and the
        // reprint model. Returns whether it was printed.
        const auto imprimir = [&](bool reimpressao, bool seta) {
            const Escritas e = ComprovanteRecibo(cfg, empresa, dados, restantes, devido,
                                                 UFuncoesCaixa::RelogioNegocio::Agora(),
                                                 reimpressao ? ModeloRecibo::Reimpressao : ModeloRecibo::Recebimento);
            return UFuncoesCaixa::ImprimirComprovante(windowTitle(), e, seta, outra);
        };
        // A first copy that did not print ends here, without offering another.
        if (!imprimir(false, parametros_.Logico(QStringLiteral("seta_impressora_padrao")))) return;
        if (!perguntar) return;
        const QString pergunta = QStringLiteral("Deseja imprimir  novamente???");
        const bool de_novo = parametros_.Logico(QStringLiteral("foco_botao_nao")) ? funcoes::perguntaNao(pergunta)
                                                                                   : funcoes::Pergunta(pergunta);
        // Offered once: the result of the second copy is not looked at.
        if (de_novo) imprimir(true, true);
    } catch (const std::exception&) {
        funcoes::Alerta(QStringLiteral(
            "Não Foi Possível imprimir a Venda! Caso Deseje imprimir, acesse o imódulo imprimir Recibo!"));
    }
}

// Prints the account statement by one of two ways: a page report when the cashier agrees,
// otherwise the receipt printer, and there only with the 04 setting. Nothing is printed while no
// account is open.
void TFrmRecebimentoConta::ImprimirExtratoClick()
{
    if (titulos.empty()) return;
    if (funcoes::Pergunta(QStringLiteral("Deseja imprimir na impressora multifuncional?"))) {
        // the statement as a report, on the page printer
        const EmpresaRecibo emp = EmpresaRecibo::Ler(db_);
        DadosExtratoConta d;
        d.codigoCliente = codigo_cliente->text().toInt();
        d.nomeCliente = nome_cliente->text();
        // An empty seller field gives code 0.
        d.codigoVendedor = codigo_vendedor->text().trimmed().toInt();
        d.nomeVendedor = nome_vendedor->text();
        d.empresa = emp.nomeFantasia;
        // Builds one line, for example "Rua A,10 - Centro - Recife/PE". The state comes from the
        // invoice parameters, read for this purpose.
        d.endereco = emp.logradouro + QStringLiteral(",") + emp.numero + QStringLiteral(" - ") + emp.bairro +
                     QStringLiteral(" - ") + emp.cidade + QStringLiteral("/") +
                     UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_)
                         .Texto(QStringLiteral("emitente_uf"));
        d.telefone = emp.telefone;
        d.agora = UFuncoesCaixa::RelogioNegocio::Agora();
        // The report gets the connection and the header data, not the titles in memory, while the
        // receipt printer's version below is given titulos itself.
        auto r = RelatorioExtratoConta(db_, d);
        report::ConfiguracaoSaida cfg;
        report::executar(*r, cfg);
        return;
    }
    // Any other printer setting ends here without a message.
    if (parametros_.Texto(QStringLiteral("impressora")).left(2) != QLatin1String("04")) return;
    ClienteExtrato cliente;
    cliente.codigo = codigo_cliente->text().toInt();
    cliente.nome = nome_cliente->text();
    // The address is used only when all four parts came back; otherwise the statement goes out
    // with those fields at their defaults.
    if (const QStringList e = EnderecoClienteConta(db_, cliente.codigo); e.size() == 4) {
        cliente.endereco = e[0];
        cliente.bairro = e[1];
        cliente.cidade = e[2];
        cliente.telefone = e[3];
    }
    const Escritas e = ComprovanteExtrato(ConfigExtrato::De(parametros_), EmpresaRecibo::Ler(db_), cliente, titulos,
                                          UFuncoesCaixa::RelogioNegocio::Agora());
    UFuncoesCaixa::ImprimirComprovante(windowTitle(), e, parametros_.Logico(QStringLiteral("seta_impressora_padrao")),
                                       parametros_.Texto(QStringLiteral("outra_impressora")));
}

// Shows the sale behind the focused title. The window is a local object, which works because
// ExecutarModal holds here until it is closed.
void TFrmRecebimentoConta::OQueComprouClick()
{
    const int f = focado();
    if (f < 0) return;
    TFrmRecebimentoConta4 venda(db_, titulos[static_cast<size_t>(f)].documentoLanc, this);
    funcoes::ExecutarModal(venda);
}

// Drops the account and returns to choosing a customer. The list is emptied before the model is
// told, so the grid redraws with no rows. The seller and the title search keep what was typed.
void TFrmRecebimentoConta::resetar()
{
    titulos.clear();
    totais = {};
    modelo_->Atualizar();
    codigo_cliente->clear();
    nome_cliente->clear();
    codigo_cliente->setEnabled(true);
    abrir_conta->setEnabled(true);
    painelTitulos->setVisible(false);
    painelTotais->setVisible(false);
    valor_parcial->DefinirValor(Currency());
    valor_baixar->clear();
    novo_vencimento->clear();
    // Follows the enabling above, since a disabled field cannot take the focus.
    codigo_cliente->setFocus();
}

// Raises the window and puts the cursor where work goes on: the customer code while choosing,
// otherwise the grid, unless the focus is already in the totals panel, where an amount may be half
// typed.
void TFrmRecebimentoConta::TrazerAFrente()
{
    funcoes::TrazerAFrente(this);
    if (codigo_cliente->isEnabled()) codigo_cliente->setFocus(Qt::ActiveWindowFocusReason);
    else if (!painelTotais->isAncestorOf(focusWidget())) GridReceber->setFocus(Qt::ActiveWindowFocusReason);
}

bool TFrmRecebimentoConta::event(QEvent* e)
{
    // asked for again by its class (the sale screen's item) while open
    if (e->type() == shell::EventoReaberto()) {
        TrazerAFrente();
        return true;
    }
    return QWidget::event(e);
}

// Takes P to the partial amount and tells whether the key was used. It declines with no account on
// screen, while the new due date has the focus, without a title, or when the title already carries
// the mark T, so the key goes its normal way.
bool TFrmRecebimentoConta::teclaParcial()
{
    if (!painelTitulos->isVisible() || novo_vencimento->hasFocus()) return false;
    const int f = focado();
    if (f < 0 || titulos[static_cast<size_t>(f)].marca == u'T') return false;
    valor_parcial->setFocus();
    return true;
}

// Sees the keys of the grid and of the customer code before those widgets do. Returning true
// swallows the key; the rest goes on to its widget.
bool TFrmRecebimentoConta::eventFilter(QObject* o, QEvent* e)
{
    // the grid would take the letter for its own search and the window never see it
    if (o == GridReceber && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Shift is left out of the test, so p and P both work, while Ctrl, Alt and Meta
        // combinations pass through.
        if (k->key() == Qt::Key_P && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            teclaParcial())
            return true;
    }
    if (o == codigo_cliente && e->type() == QEvent::KeyPress && codigo_cliente->isEnabled()) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Arrows and function keys carry no text, so they go on to the field. Typing "m" empties
        // the code and opens the search, and the letter itself never enters the field.
        const QString t = k->text();
        // digits, backspace and Esc are the code's; any other character is a name: the code is
        // cleared and the search opens (the buttons' Alt letters stay theirs)
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            codigo_cliente->clear();
            nome_cliente->clear();
            PesquisarCliente(true);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Receives the keys that the focused widget did not use, so a letter typed in an editor does not
// get this far.
void TFrmRecebimentoConta::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // With no account open Esc closes the window; with one open it runs the closing of the
        // account, which receives the marked titles or, with none, resets the window.
        if (abrir_conta->isEnabled()) close();
        else FecharContaClick();
        return;
    }
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if (e->key() == Qt::Key_F6 && codigo_cliente->hasFocus() && codigo_cliente->isEnabled()) {
        if (funcoes::SairDoCampo(codigo_cliente)) PesquisarCliente();
        return;
    }
    // The same check as for the customer: the search opens only if leaving the seller field is
    // accepted.
    if (e->key() == Qt::Key_F6 && codigo_vendedor->hasFocus()) {
        if (funcoes::SairDoCampo(codigo_vendedor)) PesquisarVendedor();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on the button the cursor reached ("Abrir Conta" after the customer) presses it
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled() && isAncestorOf(b)) {
            // Pressed by hand because a plain widget, unlike a dialog, does not turn Enter into a
            // click on the focused button.
            b->click();
            return;
        }
        // Anywhere else Enter works as Tab and moves to the next field.
        focusNextChild();
        return;
    }
    // Serves P when the focus is on something that ignores letters, such as a button; in the grid
    // the event filter has already handled it.
    if (e->key() == Qt::Key_P && teclaParcial()) return;
    QWidget::keyPressEvent(e);
}

}  // namespace RecebimentoConta
