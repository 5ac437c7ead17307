/*
 * Edits one table of the house: its header, its item lines, and the commands that print, close,
 * preview, pay or take an advance. cab_ is the header as this window last saw it, and header
 * changes made through gravarCabecalho are checked against it, so another station's change is
 * noticed. Cell edits go straight to itens_, while the rebuilding of the grid waits in refresco_;
 * commands that need current data call Agora first. mostrando_ separates filling the widgets from
 * user edits. The dialog ends through Pagamento, which accepts with pagar_ set, or through reject,
 * which applies the closing rule.
 */
#include "orders/ui/frm_mesa2.h"

#include "cash/comprovantes.h"
#include "cash/funcoes_caixa.h"
#include "orders/tables/comandas_mesa.h"
#include "orders/ui/frm_adiantamento_mesa.h"
#include "orders/ui/grade_rascunho.h"
#include "orders/ui/refresco_grade.h"
#include "platform/report/saida.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/mensagens.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// The order is that of the header labels and of the textos array in mostrarItens; a new column has
// to enter all three. cColunas stays last because its value is the number of columns.
enum ColunaMesa2 { cCodigo, cProduto, cUn, cValorUn, cQtd, cValorTotal, cObs, cImprimir, cColunas };

QString Dinheiro(Currency v) { return v.toStringBR(2, true); }

}  // namespace

FrmMesa2::FrmMesa2(QSqlDatabase db, int estacao, int numero, Servicos servicos, QWidget* parent)
    : QDialog(parent), db_(db), estacao_(estacao), numero_(numero), s_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmMesa2"));
    setWindowTitle(QStringLiteral("Controle de Mesas "));
    // Empty services get a default here, so the rest of the class calls these five without testing
    // them. agora is already needed at the end of this constructor.
    if (!s_.agora) s_.agora = [] { return QDateTime::currentDateTime(); };
    if (!s_.mostrarAdiantamento) s_.mostrarAdiantamento = [](FrmAdiantamentoMesa& d) { d.exec(); };
    if (!s_.vendedorCaixa) s_.vendedorCaixa = [] { return UFuncoesCaixa::vCodigoVendedorCaixa; };
    if (!s_.direitoStatus) s_.direitoStatus = [] { return UFuncoesUsuarios::VerificaPermissaoUsuario(QStringLiteral("LBStatus")); };
    // The full qualification is needed: inside the class the plain name finds the member
    // PesquisarProduto, which hides the free function.
    if (!s_.pesquisarProduto) s_.pesquisarProduto = [this](QWidget* pai) { return orders::ui::PesquisarProduto(db_, pai); };

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    mesa = new QLabel(this);
    mesa->setObjectName(QStringLiteral("mesa"));
    QFont f = mesa->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    mesa->setFont(f);
    topo->addWidget(mesa);
    auto* form = new QFormLayout;
    codigoVendedor = new QComboBox(this);
    codigoVendedor->setObjectName(QStringLiteral("codigo_vendedor"));
    // The blank entry with code 0 must stay at index 0. definirGarcom and abrir take an index
    // above 0 as a real waiter, and mostrarCabecalho falls back to this entry.
    codigoVendedor->addItem(QString(), 0);
    for (const auto& [codigo, nome] : orders::mesas::Garcons(db_)) codigoVendedor->addItem(nome, codigo);
    form->addRow(QStringLiteral("Garçom"), codigoVendedor);
    status = new QComboBox(this);
    status->setObjectName(QStringLiteral("status"));
    // Added in the order 0, 1, 2, so the index in the box is the status code itself and the
    // handler can use it directly.
    for (int i = 0; i < 3; ++i) status->addItem(orders::mesas::NomeStatus(i), i);
    form->addRow(QStringLiteral("Status"), status);
    numeroPessoas = new QSpinBox(this);
    numeroPessoas->setObjectName(QStringLiteral("numero_pessoas"));
    // The box cannot show 0; mostrarCabecalho raises a stored 0 to 1 for display.
    numeroPessoas->setRange(1, 999);
    form->addRow(QStringLiteral("Nº Pessoas"), numeroPessoas);
    comissao = new QLineEdit(this);
    comissao->setObjectName(QStringLiteral("comissao"));
    form->addRow(QStringLiteral("% Comissão "), comissao);
    obs = new QLineEdit(this);
    obs->setObjectName(QStringLiteral("obs_mesa"));
    obs->setMaxLength(100);
    form->addRow(QStringLiteral("Obs."), obs);
    topo->addLayout(form, 1);
    total = new QLabel(this);
    total->setObjectName(QStringLiteral("total"));
    total->setFont(f);
    auto* valores = new QVBoxLayout;
    valores->addWidget(total);
    porPessoa = new QLabel(this);
    porPessoa->setObjectName(QStringLiteral("total_dividido"));
    valores->addWidget(porPessoa);
    topo->addLayout(valores);
    raiz->addLayout(topo);

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them.
        // Turned off, Enter only finishes the field.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    fecharConta = botao("fechar_conta", "[Ctrl+F] Fechar Conta");
    visualizarConta = botao("visualizar_conta", "Visualizar Conta");
    imprimirDepto = botao("imprimir_depto", "[Ctrl+P] - Imp. Depto");
    pagtos = botao("Pagtos", "[Alt + P] - Pagto");
    incluir = botao("incluir", "[F2] - Incluir");
    excluir = botao("excluir", "[F3] - Excluir");
    adiantamento = botao("cxButton1", "Adiantamento");
    raiz->addLayout(botoes);

    grade = new QTableWidget(0, cColunas, this);
    grade->setObjectName(QStringLiteral("GridTmpVendas2"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"),
                                      QStringLiteral("Valor UN"), QStringLiteral("QTD"), QStringLiteral("Valor Total"),
                                      QStringLiteral("Observações"), QStringLiteral("Imprimir?")});
    grade->horizontalHeader()->setSectionResizeMode(cProduto, QHeaderView::Stretch);
    grade->horizontalHeaderItem(cCodigo)->setToolTip(DicaPesquisa());
    raiz->addWidget(grade, 1);
    refresco_ = new RefrescoAdiado({grade});
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(900, 560);

    connect(fecharConta, &QPushButton::clicked, this, &FrmMesa2::FecharConta);
    connect(visualizarConta, &QPushButton::clicked, this, &FrmMesa2::VisualizarConta);
    connect(imprimirDepto, &QPushButton::clicked, this, &FrmMesa2::ImprimirDepartamento);
    connect(pagtos, &QPushButton::clicked, this, &FrmMesa2::Pagamento);
    connect(incluir, &QPushButton::clicked, this, &FrmMesa2::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmMesa2::Excluir);
    connect(adiantamento, &QPushButton::clicked, this, &FrmMesa2::Adiantamento);
    // cellChanged also fires when the program fills the grid; celulaEditada ignores those through
    // mostrando_.
    connect(grade, &QTableWidget::cellChanged, this, &FrmMesa2::celulaEditada);
    // activated comes only from a choice by the user, so the setCurrentIndex calls in
    // mostrarCabecalho do not write the waiter or the status back.
    connect(codigoVendedor, &QComboBox::activated, this, [this] { definirGarcom(codigoVendedor->currentData().toInt()); });
    connect(status, &QComboBox::activated, this, [this](int i) {
        // Uses the same clamp as the display: picking the entry already shown is no change, even
        // when the stored value lies outside 0 to 2.
        if (i == std::clamp(cab_.status, 0, 2)) return;
        // without the right the box goes back to the stored state, nothing else
        if (!s_.direitoStatus()) {
            mostrarCabecalho();
            return;
        }
        escolherEstado(i);
        codigoVendedor->setFocus();
    });
    // editingFinished comes with Enter or the loss of focus, so this can run without a new value.
    connect(numeroPessoas, &QSpinBox::editingFinished, this,
            [this] { gravarCabecalho([this](orders::mesas::CabecalhoMesa& c) { c.totalPessoas = numeroPessoas->value(); }); });
    connect(obs, &QLineEdit::editingFinished, this,
            [this] { gravarCabecalho([this](orders::mesas::CabecalhoMesa& c) { c.obs = obs->text().toUpper(); }); });
    connect(comissao, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const Currency v = Currency::fromString(comissao->text(), &ok);
        // Text that is no number, or a negative one, is refused and the stored percentage is shown
        // again. Zero is accepted.
        if (!ok || v < Currency()) {
            funcoes::Aviso(QStringLiteral("Percentual de comissão inválido."));
            mostrarCabecalho();
            return;
        }
        gravarCabecalho([v](orders::mesas::CabecalhoMesa& c) { c.comissao = v; });
    });

    orders::mesas::ServicosItens si;
    // A request for the manager's release is answered with no from this window.
    si.liberarGerente = [] { return false; };
    // Made before the first mostrarCabecalho, which hands it the opening date and hour, and before
    // mostrarItens, which uses it without a test.
    itens_ = std::make_unique<orders::mesas::ItensMesa>(db_, numero_, orders::mesas::DestinoMesa(), si);
    itens_->usarInterlocutor(platform::caixas());
    // Must come before LerCabecalho: the result of the read is dereferenced at once, so the
    // table's record has to exist by then.
    orders::mesas::CriarMesas(db_, numero_, s_.agora());
    cab_ = *orders::mesas::LerCabecalho(db_, numero_);
    mostrarCabecalho();
    mostrarItens();
}

void FrmMesa2::mostrarCabecalho()
{
    // what the window shows is what its item writes are checked against
    if (itens_) itens_->Abertura(cab_.data, cab_.hora);
    // A plain flag, not a counter. mostrarCabecalho and mostrarItens run one after the other and
    // never inside each other; nested, the inner one would clear it too early.
    mostrando_ = true;
    mesa->setText(QStringLiteral("Mesa %1").arg(numero_));
    const int iv = codigoVendedor->findData(cab_.codigoVendedor);
    // A waiter missing from the list shows as the blank entry, while cab_ keeps the stored code.
    codigoVendedor->setCurrentIndex(iv < 0 ? 0 : iv);
    status->setCurrentIndex(std::clamp(cab_.status, 0, 2));
    numeroPessoas->setValue(std::max(1, cab_.totalPessoas));
    comissao->setText(cab_.comissao.toStringBR(0));
    obs->setText(cab_.obs);
    total->setText(Dinheiro(cab_.total));
    // The share is taken from the header as stored, not divided here. With 4 people the label
    // starts with "Por pessoa (4): "; with 1 or 0 it is empty.
    porPessoa->setText(cab_.totalPessoas > 1 ? QStringLiteral("Por pessoa (%1): ").arg(cab_.totalPessoas) + Dinheiro(cab_.totalDividido)
                                             : QString());
    mostrando_ = false;
}

// Rebuilds the whole grid from itens_. The cells are new objects each time, so no QTableWidgetItem
// pointer may be kept across a call.
void FrmMesa2::mostrarItens()
{
    mostrando_ = true;
    const auto v = itens_->Itens();
    grade->setRowCount(int(v.size()));
    const int casasUn = itens_->Parametros().linha.casasValorUn, casasQtd = itens_->Parametros().casasQtd;
    for (int r = 0; r < int(v.size()); ++r) {
        const orders::mesas::ItemMesa& i = v[r];
        const QString textos[cColunas] = {i.codigoString, i.nome, i.un, i.valorUn.toStringBR(casasUn),
                                          i.qtd.toStringBR(casasQtd), Dinheiro(i.valorTotal), i.obs, QString()};
        for (int c = 0; c < cColunas; ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            // Product, unit and line total cannot be typed over; celulaEditada has no case for
            // them either.
            if (c == cProduto || c == cUn || c == cValorTotal) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == cImprimir) {
                // A check box without text editing. Ticking it raises cellChanged like any edit
                // and reaches the cImprimir case of celulaEditada.
                it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                it->setCheckState(i.imprimir ? Qt::Checked : Qt::Unchecked);
            }
            // The line's key travels in the code cell. pkDaLinha reads it back, so edits and
            // searches go by key and do not depend on a row's position.
            if (c == cCodigo) it->setData(Qt::UserRole, i.pk);
            // Excluded lines stay in the list, struck through in bold red.
            if (i.excluido) {
                QFont f = it->font();
                f.setBold(true);
                f.setStrikeOut(true);
                it->setFont(f);
                it->setForeground(Qt::red);
            }
            // The grid takes ownership of the item and deletes the one it replaces.
            grade->setItem(r, c, it);
        }
    }
    mostrando_ = false;
}

// 0 when the row has no code cell; Excluir reads that as nothing selected.
int FrmMesa2::pkDaLinha(int linha) const
{
    const QTableWidgetItem* it = grade->item(linha, cCodigo);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

// The one way this window edits header fields. mudar alters a copy of cab_, and GravarCabecalho
// gets both the old and the new header so it can refuse when the stored one has moved on. Whatever
// the outcome, cab_ ends as the header reported or read back, and the fields are shown from it, so
// a refused value does not remain on the screen.
void FrmMesa2::gravarCabecalho(const std::function<void(orders::mesas::CabecalhoMesa&)>& mudar)
{
    if (mostrando_) return;
    // a line written from its cell since the header was read (its refresh still waiting) changed the
    // header's version: read again, this window's own write is not taken for another station's
    if (refresco_->Pendente())
        if (const auto c = orders::mesas::LerCabecalho(db_, numero_)) cab_ = *c;
    orders::mesas::CabecalhoMesa novo = cab_;
    mudar(novo);
    orders::mesas::CabecalhoMesa atual;
    try {
        if (!orders::mesas::GravarCabecalho(db_, cab_, novo, s_.agora(), &atual)) {
            cab_ = atual;
            funcoes::Aviso(orders::mesas::kMsgAlteradaOutra);
        } else {
            // The header after the write becomes the base of the next comparison. Keeping the old
            // cab_ would make this window's next write look like a conflict.
            cab_ = atual;
        }
    } catch (const std::exception& e) {
        // After a failure it is not known here what was stored, so the header is read again
        // instead of trusting either copy.
        funcoes::Erro(QString::fromUtf8(e.what()));
        cab_ = *orders::mesas::LerCabecalho(db_, numero_);
    }
    mostrarCabecalho();
}

// Sets code, name and commission together, so they cannot describe different waiters. A code that
// is 0 or not in the list clears all three. Choosing a listed waiter on a free table also makes it
// occupied; clearing the waiter leaves the status alone.
void FrmMesa2::definirGarcom(int codigo)
{
    const int i = codigoVendedor->findData(codigo);
    const QString nome = i > 0 ? codigoVendedor->itemText(i) : QString();
    gravarCabecalho([&](orders::mesas::CabecalhoMesa& c) {
        c.codigoVendedor = i > 0 ? codigo : 0;
        c.nomeVendedor = nome;
        c.comissao = i > 0 ? orders::mesas::ComissaoVendedor(db_, codigo) : Currency();
        if (i > 0 && c.status == orders::mesas::kLivre) c.status = orders::mesas::kOcupada;
    });
}

// The opening: a table with its waiter starts a new line; one without takes the open register's
// seller, else the station's default seller when so configured (and starts a line); else the focus
// goes to the waiter.
void FrmMesa2::abrir()
{
    // The register's seller comes first and the station's default only if that gives nothing. The
    // code must also be in the waiter list: findData gives -1 for an unknown one, and then no
    // waiter is set.
    if (cab_.codigoVendedor <= 0) {
        int v = s_.vendedorCaixa();
        if (v <= 0 && itens_->Parametros().iniciarCodigoVendedor) v = itens_->Parametros().codigoVendedor;
        if (v > 0 && codigoVendedor->findData(v) > 0) definirGarcom(v);
    }
    // Tests cab_ again because definirGarcom may have changed it, or may have been refused,
    // leaving the table without a waiter. A table awaiting payment gets no new line just by being
    // opened.
    if (cab_.codigoVendedor > 0 && cab_.status != orders::mesas::kAguardandoPagamento) {
        Incluir();
        return;
    }
    codigoVendedor->setFocus();
}

void FrmMesa2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent comes again whenever the window is shown anew; the opening steps run only the
    // first time.
    if (aberta_) return;
    aberta_ = true;
    // Deferred to the event loop, so abrir, which may show messages or start a cell editor, does
    // not run inside the show event itself.
    QTimer::singleShot(0, this, [this] { abrir(); });
}

void FrmMesa2::celulaEditada(int linha, int coluna)
{
    // Cells being filled by mostrarItens are not edits and must not be written back.
    if (mostrando_) return;
    const int pk = pkDaLinha(linha);
    const QString texto = grade->item(linha, coluna)->text();
    try {
        switch (coluna) {
        case cCodigo: itens_->Produto(pk, texto); break;  // a code not found is said by the line itself
        case cQtd: itens_->Quantidade(pk, texto); break;
        case cValorUn: itens_->ValorUn(pk, texto); break;
        case cObs: itens_->Observacao(pk, texto.toUpper()); break;
        // This column has no text; the check mark carries the value.
        case cImprimir: itens_->Imprimir(pk, grade->item(linha, coluna)->checkState() == Qt::Checked); break;
        default: break;
        }
    } catch (const orders::mesas::EMesa& e) {
        // A refused value needs no undoing here: the refresh below is requested in every case and
        // puts the stored content back in the cell.
        funcoes::Aviso(e.Message());
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
    // the grid is rebuilt once its editor has let go of the cell
    refresco_->Pedir([this, pk, coluna] {
        // Writing a line also changes the header, its version and its total among them, so cab_ is
        // read before showing. The line is then sought by pk, since its row number may differ in
        // the rebuilt grid.
        cab_ = *orders::mesas::LerCabecalho(db_, numero_);
        mostrarCabecalho();
        mostrarItens();
        // after a code, the quantity; after anything else, stay
        for (int r = 0; r < grade->rowCount(); ++r)
            if (pkDaLinha(r) == pk) grade->setCurrentCell(r, coluna == cCodigo ? cQtd : coluna);
    });
}

void FrmMesa2::Incluir()
{
    // A refresh still waiting would rebuild the grid later and move the current cell back to the
    // line edited before, away from the new one.
    refresco_->Agora();
    try {
        // Before NovoItem, so blank lines left over do not add up with repeated F2; run after it,
        // the line just made could be taken as empty as well.
        itens_->RemoverVazias();
        const int pk = itens_->NovoItem();
        mostrarItens();
        for (int r = 0; r < grade->rowCount(); ++r)
            if (pkDaLinha(r) == pk) {
                grade->setCurrentCell(r, cCodigo);
                // Opens the editor at once, so the code can be typed without a further key.
                grade->editItem(grade->item(r, cCodigo));
            }
    } catch (const orders::mesas::EMesa& e) {
        funcoes::Aviso(e.Message());
        // the table as it is now, so the user sees what was refused
        cab_ = *orders::mesas::LerCabecalho(db_, numero_);
        mostrarCabecalho();
        mostrarItens();
    }
}

void FrmMesa2::PesquisarProduto()
{
    PesquisarCodigoNaLinha(grade, cCodigo, *refresco_, [this] { Incluir(); }, [this] { return s_.pesquisarProduto(this); });
}

void FrmMesa2::Excluir()
{
    // No current row and a row without a key both end as 0 and get the same message.
    const int pk = grade->currentRow() >= 0 ? pkDaLinha(grade->currentRow()) : 0;
    if (!pk) {
        funcoes::Aviso(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    try {
        // the line asks "Deseja realmente excluir este registro?" itself
        itens_->Excluir(pk);
    } catch (const orders::mesas::EMesa& e) {
        funcoes::Aviso(e.Message());
    }
    // Read and shown again whatever happened: the line may be excluded, kept by the user's answer,
    // or refused.
    cab_ = *orders::mesas::LerCabecalho(db_, numero_);
    mostrarCabecalho();
    mostrarItens();
}

// A state chosen by hand (the right already checked): "Livre" on a table with items clears it once
// confirmed; "Aguardando Pagamento" needs an amount due; any other choice is stored as it is.
void FrmMesa2::escolherEstado(int i)
{
    // the amount due as the line just written from its cell left it
    if (refresco_->Pendente())
        if (const auto c = orders::mesas::LerCabecalho(db_, numero_)) cab_ = *c;
    // Counted in the database, not in the grid, so items entered at another station count too.
    const bool temItens = orders::mesas::Contar(db_, numero_).itens > 0;
    if (i == orders::mesas::kLivre && temItens) {
        if (!funcoes::Pergunta(QStringLiteral("Deseja limpar a mesa ?"))) {
            // The box already shows the state just picked; showing the header again returns it to
            // the stored one.
            mostrarCabecalho();
            return;
        }
        try {
            orders::mesas::LimparMesa(db_, numero_, s_.agora(), &cab_);
        } catch (const orders::mesas::EMesa& e) {
            funcoes::Aviso(e.Message());
        }
        // After a refusal as well as a success, the window takes over what the table now holds.
        if (const auto c = orders::mesas::LerCabecalho(db_, numero_)) cab_ = *c;
        mostrarCabecalho();
        mostrarItens();
        return;
    }
    // Compared at two decimals: a total of 0.004 rounds to 0.00 and counts as nothing due.
    if (i == orders::mesas::kAguardandoPagamento && cab_.total.roundTo(2) == Currency()) {
        funcoes::Aviso(orders::mesas::kMsgAdicioneProdutos);
        // The table is stored as occupied instead of the state picked, since there is nothing to
        // wait payment for.
        gravarCabecalho([](orders::mesas::CabecalhoMesa& c) { c.status = orders::mesas::kOcupada; });
        mostrarCabecalho();
        return;
    }
    gravarCabecalho([i](orders::mesas::CabecalhoMesa& c) { c.status = i; });
}

void FrmMesa2::ImprimirDepartamento()
{
    // a line just written from its cell changed the header: the window's is read again before it is
    // written over, or the state set here is refused as another station's change
    refresco_->Agora();
    itens_->RemoverVazias();
    const auto r = orders::mesas::ImprimirMesa(db_, estacao_, numero_, s_.agora());
    // Errors take precedence. The message about nothing printed appears only when no error
    // explains the zero count.
    if (!r.erros.isEmpty()) funcoes::Aviso(r.erros.join(u'\n'));
    else if (r.comandas == 0) funcoes::Aviso(QStringLiteral("Nenhum produto impresso !"));
    // the order is being served again: a table awaiting payment is occupied once more
    if (cab_.status != orders::mesas::kOcupada)
        gravarCabecalho([](orders::mesas::CabecalhoMesa& c) { c.status = orders::mesas::kOcupada; });
    mostrarCabecalho();
    mostrarItens();
    imprimirDepto->setFocus();
}

// Prints the closing bill and moves the table to awaiting payment. Empty lines are removed before
// LerFechamento, so they do not reach the bill and a table with nothing else is refused. Answering
// no to the question leaves the status unchanged. A failed print gives a warning but the status is
// still set; repeating Ctrl+F prints again and skips the write.
void FrmMesa2::FecharConta()
{
    refresco_->Agora();
    itens_->RemoverVazias();
    const auto d = orders::mesas::LerFechamento(db_, numero_, 0);
    if (d.itens.empty()) {
        funcoes::Aviso(orders::mesas::kMsgAdicioneProdutos);
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Imprimir Fechamento ?"))) return;
    if (!UFuncoesCaixa::ImprimirComprovante(QStringLiteral("Fechamento Mesa %1").arg(numero_),
                                            orders::mesas::ComprovanteFechamento(d, s_.agora()), false, QString()))
        funcoes::Aviso(QStringLiteral("O fechamento da mesa não foi impresso: verifique a impressora e repita [Ctrl+F]."));
    if (cab_.status != orders::mesas::kAguardandoPagamento)
        gravarCabecalho([](orders::mesas::CabecalhoMesa& c) { c.status = orders::mesas::kAguardandoPagamento; });
}

// The bill on the screen, to a PDF or to any printer, as the other prints offer.
void FrmMesa2::VisualizarConta()
{
    // No key in tecla leads here, so the edit in progress is committed by this method itself. It
    // has to come before Agora: the commit asks for a refresh, which Agora then carries out.
    confirmarEdicao();
    refresco_->Agora();
    itens_->RemoverVazias();
    // Only reads the bill; unlike FecharConta, the status is left as it is.
    const auto d = orders::mesas::LerFechamento(db_, numero_, 0);
    if (d.itens.empty()) {
        funcoes::Aviso(orders::mesas::kMsgAdicioneProdutos);
        return;
    }
    const auto r = orders::mesas::RelatorioFechamento(d, s_.agora());
    report::ConfiguracaoSaida saida;
    saida.tituloPreview = r->titulo;
    const report::ResultadoSaida res = report::executar(*r, saida);
    if (!res.erro.isEmpty()) funcoes::Erro(res.erro);
}

void FrmMesa2::Pagamento()
{
    refresco_->Agora();
    itens_->RemoverVazias();
    orders::mesas::CabecalhoMesa atual;
    try {
        // The stored header is compared with the one on the screen. If they differ, the newer one
        // is shown and the payment stops, so the user sees the amount before asking again.
        if (!orders::mesas::ConferirPagamento(db_, cab_, &atual)) {
            cab_ = atual;
            mostrarCabecalho();
            mostrarItens();
            funcoes::Aviso(orders::mesas::kMsgAtualizacaoPendente);
            return;
        }
    } catch (const orders::mesas::EMesa& e) {
        funcoes::Aviso(e.Message());
        return;
    }
    if (cab_.codigoVendedor == 0) {
        funcoes::Aviso(QStringLiteral("Informe o garçom da mesa."));
        return;
    }
    // Set before accept, so it is already true when the dialog's exec returns. accept does not
    // pass through reject, so the closing rule is not applied on this way out.
    pagar_ = true;
    accept();
}

void FrmMesa2::Adiantamento()
{
    // the money goes into this station's register: none open, nothing to take it
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db_)) return;
    FrmAdiantamentoMesa d(db_, numero_, s_.turno, cab_, this);
    // Takes the new header as soon as an advance is recorded, while the advance dialog is still
    // open, so the window behind it is up to date.
    d.aoRegistrar = [this](const orders::mesas::CabecalhoMesa& c) {
        cab_ = c;
        mostrarCabecalho();
    };
    // d lives on this stack, so a replacement for mostrarAdiantamento must be done with it before
    // returning, as the default exec is.
    s_.mostrarAdiantamento(d);
    // If no header comes back, the last known one is kept.
    if (const auto c = orders::mesas::LerCabecalho(db_, numero_)) cab_ = *c;
    mostrarCabecalho();
}

// The window's keys come before the grid's: F2 in a cell being edited would otherwise reopen that
// cell (the grid's own edit key), and the next code typed would land in the line before.
bool FrmMesa2::tecla(QKeyEvent* e)
{
    // The keypad flag is removed, so keys carrying it still match. Other modifiers must fit
    // exactly: Shift+F2 is not F2.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier, alt = m == Qt::AltModifier, nada = m == Qt::NoModifier;
    // The command is only chosen here and run further down. A key that matches nothing therefore
    // returns before confirmarEdicao, and ordinary typing does not close the cell editor.
    std::function<void()> acao;
    if (nada && e->key() == Qt::Key_F2) acao = [this] { Incluir(); };
    else if (nada && e->key() == Qt::Key_F3) acao = [this] { Excluir(); };
    else if (nada && e->key() == Qt::Key_F6) acao = [this] { PesquisarProduto(); };
    else if (ctrl && e->key() == Qt::Key_P) acao = [this] { ImprimirDepartamento(); };
    else if (ctrl && e->key() == Qt::Key_F) acao = [this] { FecharConta(); };
    else if (alt && e->key() == Qt::Key_P) acao = [this] { Pagamento(); };
    if (!acao) return false;
    // Commits first, so the command works with what was just typed: with a new quantity still in
    // the editor, Ctrl+F writes it before the bill is read.
    confirmarEdicao();
    acao();
    return true;
}

// What the cell being edited holds is taken before a command: leaving the editor commits it.
void FrmMesa2::confirmarEdicao()
{
    // Null when the current cell has no widget open; then there is nothing to commit.
    if (QWidget* editor = grade->indexWidget(grade->currentIndex())) {
        // commitData and closeEditor are protected slots of the view, hence the call by name. The
        // direct connection makes them run at once: the commit raises cellChanged and
        // celulaEditada writes the line before the command goes on. Commit comes before close,
        // because closing alone would drop the text.
        QMetaObject::invokeMethod(grade, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grade, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void FrmMesa2::keyPressEvent(QKeyEvent* e)
{
    // Keys without a command go on to QDialog, where Esc ends in reject below.
    if (!tecla(e)) QDialog::keyPressEvent(e);
}

// Esc and the window's close button both come here. Blank lines are removed before counting, so a
// line started and left empty does not count as an item. The header is read anew because the rule
// must judge the table as it is stored now.
void FrmMesa2::reject()
{
    itens_->RemoverVazias();
    const auto c = orders::mesas::Contar(db_, numero_);
    cab_ = *orders::mesas::LerCabecalho(db_, numero_);
    const auto regra = orders::mesas::RegraFechamento(cab_.status, c.itens > 0, cab_.codigoVendedor);
    // Returning without QDialog::reject keeps the window open.
    if (!regra.permitido) {
        funcoes::Aviso(regra.mensagem);
        mostrarCabecalho();
        return;
    }
    // The rule may name another status for the table being left; it is written only when it
    // differs from the stored one.
    if (regra.status != cab_.status) gravarCabecalho([&](orders::mesas::CabecalhoMesa& h) { h.status = regra.status; });
    QDialog::reject();
}

}  // namespace orders::ui
