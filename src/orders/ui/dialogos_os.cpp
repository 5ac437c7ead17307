/*
 * Builds four modal dialogs whose buttons are wired to lambdas in the constructors. Two hand their
 * result back through members the caller reads after the dialog ends: the amounts confirmed, or
 * the status code with the flag that a change was made. The other two return nothing of the kind
 * and write straight into the order's editing model, which they take by reference, so that model
 * has to outlive the dialog and its lambdas. A refused input leaves its dialog open with what was
 * typed still there.
 */
#include "orders/ui/dialogos_os.h"

#include "orders/service/edicao_os.h"
#include "orders/service/manutencao_os.h"
#include "shell/ui/editor_valor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

// The two amounts passed in only prefill the editors. valores_ stays empty until a confirmation
// succeeds, so a caller that tests Valores() can tell a confirmed pair of zeros from a dialog that
// was abandoned.
FrmPgtoOS::FrmPgtoOS(Currency d, Currency c, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPgtoOS"));
    setWindowTitle(QStringLiteral("Adiantamento de Valor"));
    auto* f = new QFormLayout(this);
    dinheiro = new funcoes::EditorValor(QStringLiteral("dinheiro"), this);
    dinheiro->DefinirRotulo(QStringLiteral("Dinheiro"));
    dinheiro->DefinirValor(d);
    cartao = new funcoes::EditorValor(QStringLiteral("cartao"), this);
    cartao->DefinirRotulo(QStringLiteral("Cartão"));
    cartao->DefinirValor(c);
    f->addRow(QStringLiteral("Dinheiro"), dinheiro);
    f->addRow(QStringLiteral("Cartão"), cartao);
    auto* b = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar "), this);
    fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setToolTip(QStringLiteral("Abandonar a Inclusão"));
    b->addWidget(confirmar);
    b->addWidget(fechar);
    f->addRow(b);
    // The editors are checked in order, cash first, and the first invalid one takes the focus with
    // its text selected, so that typing replaces it. With valid cash and an invalid card amount
    // the focus goes to the card, the dialog stays open and valores_ is untouched.
    connect(confirmar, &QPushButton::clicked, this, [this] {
        for (funcoes::EditorValor* e : {dinheiro, cartao})
            if (!e->Valido()) {
                e->setFocus();
                e->selectAll();
                return;
            }
        // Stored before accept(), because accept() ends the dialog and the caller then reads the
        // pair.
        valores_ = std::make_pair(dinheiro->Valor(), cartao->Valor());
        accept();
    });
    connect(fechar, &QPushButton::clicked, this, [this] {
        valores_.reset();
        reject();
    });
    // the cash amount takes the keys from the start, also those typed as the dialog opens
    dinheiro->setFocus();
}

// The two public result fields start as "nothing changed" and are set together after a successful
// update. Leaving the window in another way therefore keeps fechouSemEditar true and
// codigoEscolhido 0.
FrmAlteraStatusOS::FrmAlteraStatusOS(QSqlDatabase db, int numeroOS, QWidget* parent) : QDialog(parent), db_(db), numero_(numeroOS)
{
    setObjectName(QStringLiteral("FrmAlteraStatusOS"));
    setWindowTitle(QStringLiteral("Alteração de Status de OS"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Situação da OS nº %1").arg(numeroOS), this));
    situacao = new QComboBox(this);
    situacao->setObjectName(QStringLiteral("BusSituacao"));
    // The blank entry carries code 0 and is preselected, so pressing the button without choosing
    // sends 0 to the update rather than the first real status.
    situacao->addItem(QString(), 0);
    for (const servico::Situacao& s : servico::Situacoes(db)) situacao->addItem(s.nome, s.codigo);
    situacao->setCurrentIndex(0);
    v->addWidget(situacao);
    alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    alterar->setObjectName(QStringLiteral("btnAlterar"));
    v->addWidget(alterar);
    connect(alterar, &QPushButton::clicked, this, [this] {
        const int codigo = situacao->currentData().toInt();
        // The dialog closes only on an ok answer. Otherwise it stays open on the same choice and
        // the result fields keep their defaults.
        if (servico::AtualizaStatusOS(db_, numero_, codigo, platform::caixas()).ok) {
            codigoEscolhido = codigo;
            fechouSemEditar = false;
            accept();
        }
    });
}

FrmInclusaoOSMecanico::FrmInclusaoOSMecanico(servico::EdicaoOs& edicao, int os3pk, QWidget* parent)
    : QDialog(parent), edicao_(edicao), os3pk_(os3pk)
{
    setObjectName(QStringLiteral("FrmInclusaoOSMecanico"));
    setWindowTitle(QStringLiteral("Vincular Mecânicos"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo_mecanico2"));
    // At most nine digits, so the largest code, 999999999, still fits a 32-bit int (2147483647).
    // The pattern also accepts an empty field, which then reaches AdicionarMecanico as empty text.
    codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), codigo));
    comissao = new QLineEdit(this);
    comissao->setObjectName(QStringLiteral("comissao2"));
    adicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    adicionar->setObjectName(QStringLiteral("btn1"));
    h->addWidget(new QLabel(QStringLiteral("Código"), this));
    h->addWidget(codigo);
    h->addWidget(new QLabel(QStringLiteral("Comissão"), this));
    h->addWidget(comissao);
    h->addWidget(adicionar);
    v->addWidget(new QLabel(QStringLiteral("Mecânicos"), this));
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Mecânicos Vinculados"), this));
    grade = new QTableWidget(0, 3, this);
    grade->setObjectName(QStringLiteral("GridMecanicos"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Comissão")});
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grade);
    auto* b = new QHBoxLayout;
    remover = new QPushButton(QStringLiteral("Remover"), this);
    sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("Cancelar"));
    b->addWidget(remover);
    b->addStretch();
    b->addWidget(sair);
    v->addLayout(b);
    connect(adicionar, &QPushButton::clicked, this, [this] {
        // A refused technician keeps both fields as typed for correction. An accepted one clears
        // them and rereads the list; in both cases the focus returns to the code, ready for the
        // next entry.
        if (edicao_.AdicionarMecanico(os3pk_, codigo->text(), comissao->text())) {
            codigo->clear();
            comissao->clear();
            Carregar();
        }
        codigo->setFocus();
    });
    connect(remover, &QPushButton::clicked, this, [this] {
        const int r = grade->currentRow();
        if (r < 0) return;
        // The row is removed by the key Carregar stored in its first cell, not by the technician's
        // code shown there.
        if (edicao_.RemoverMecanico(grade->item(r, 0)->data(Qt::UserRole).toInt())) Carregar();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    Carregar();
    resize(560, 360);
}

// Fills the grid again from the editing model, restricted to this service line. A row comes as its
// key and its texts, the texts in the order the three columns are requested, so that order has to
// match the grid's headers.
void FrmInclusaoOSMecanico::Carregar()
{
    const auto linhas = edicao_.Linhas(servico::kMecanicos,
                                       {QStringLiteral("codigo_mecanico"), QStringLiteral("nome_mecanico"), QStringLiteral("comissao")},
                                       os3pk_);
    grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i)
        for (int c = 0; c < 3; ++c) {
            auto* it = new QTableWidgetItem(linhas[size_t(i)].second.value(c));
            // The key is kept on the first column alone, which is where the remove button looks
            // for it.
            if (c == 0) it->setData(Qt::UserRole, linhas[size_t(i)].first);
            grade->setItem(i, c, it);
        }
}

FrmInclusaoOSObservacoes::FrmInclusaoOSObservacoes(servico::EdicaoOs& edicao, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInclusaoOSObservacoes"));
    setWindowTitle(QStringLiteral("Observações"));
    auto* v = new QVBoxLayout(this);
    const auto cab = edicao.Cabecalho();
    avaliacao = new QPlainTextEdit(this);
    avaliacao->setObjectName(QStringLiteral("avaliacao_tecnica"));
    // The count is tested first because at() throws for a field the header does not hold; such a
    // field opens as empty text.
    avaliacao->setPlainText(cab.count(QStringLiteral("avaliacao_tecnica")) ? cab.at(QStringLiteral("avaliacao_tecnica")) : QString());
    resposta = new QPlainTextEdit(this);
    resposta->setObjectName(QStringLiteral("resposta_cliente"));
    resposta->setPlainText(cab.count(QStringLiteral("resposta_cliente")) ? cab.at(QStringLiteral("resposta_cliente")) : QString());
    // the technician's evaluation takes the keys from the start, also those typed as the dialog opens
    avaliacao->setFocus();
    v->addWidget(new QLabel(QStringLiteral("Avaliação Técnica"), this));
    v->addWidget(avaliacao);
    v->addWidget(new QLabel(QStringLiteral("Resposta Cliente"), this));
    v->addWidget(resposta);
    auto* b = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    v->addLayout(b);
    // Cancelling keeps what was typed too: the texts belong to the header being edited.
    const auto gravar = [this, &edicao] {
        // Both buttons share this step. It cuts the text to 250 characters, so one of 300 loses
        // its last 50, and it writes to the caller's model, not to the database directly.
        edicao.GravarCabecalho(QStringLiteral("avaliacao_tecnica"), avaliacao->toPlainText().left(250));
        edicao.GravarCabecalho(QStringLiteral("resposta_cliente"), resposta->toPlainText().left(250));
    };
    connect(confirmar, &QPushButton::clicked, this, [this, gravar] {
        gravar();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this, gravar] {
        gravar();
        // The texts are already in the model here; reject() only makes the dialog's result differ
        // from a confirmation.
        reject();
    });
    resize(600, 400);
}

}  // namespace orders::ui
