#include "finance/cheques/ui/frm_baixa_cheque.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Cheques {

TFrmBaixaCheque::TFrmBaixaCheque(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(std::move(hoje))
{
    setObjectName(QStringLiteral("FrmBaixaCheque"));
    setWindowTitle(QStringLiteral("Baixa de Cheques"));
    de = new QDateEdit(hoje_(), this);
    ate = new QDateEdit(hoje_(), this);
    for (QDateEdit* d : {de, ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    grade = new QTableWidget(this);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    origem = new QLabel(this);
    baixa = new QPushButton(QStringLiteral("[F2] - Baixa"), this);
    estornar = new QPushButton(QStringLiteral("[F3] - Estornar"), this);
    pesquisar = new QPushButton(QStringLiteral("[F6] - Pesquisar"), this);
    incluir = new QPushButton(QStringLiteral(" &Incluir"), this);
    alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("De :"), this));
    topo->addWidget(de);
    topo->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    topo->addWidget(ate);
    topo->addStretch();
    for (QPushButton* b : {baixa, estornar, pesquisar, incluir, alterar, excluir}) topo->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(grade);
    v->addWidget(origem);
    // Each digit typed moves the date through days that are no period yet (the start past the
    // end, or the end typed after it): the list follows every whole period, and an inverted one is
    // told when the focus leaves the two dates.
    for (QDateEdit* d : {de, ate}) {
        connect(d, &QDateEdit::dateChanged, this, [this] {
            numeroPesquisado_ = 0;
            if (de->date() <= ate->date()) Carregar();
        });
        connect(d, &QDateEdit::editingFinished, this, [this] {
            const QWidget* foco = QApplication::focusWidget();
            if (de->date() > ate->date() && foco != de && foco != ate) Carregar();
        });
    }
    connect(grade, &QTableWidget::currentCellChanged, this, [this] { linhaMudou(); });
    connect(baixa, &QPushButton::clicked, this, &TFrmBaixaCheque::BaixaClick);
    connect(estornar, &QPushButton::clicked, this, &TFrmBaixaCheque::EstornoClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmBaixaCheque::PesquisarClick);
    connect(incluir, &QPushButton::clicked, this, &TFrmBaixaCheque::IncluirClick);
    connect(alterar, &QPushButton::clicked, this, &TFrmBaixaCheque::AlterarClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmBaixaCheque::ExcluirClick);
    Carregar();
}

void TFrmBaixaCheque::Carregar()
{
    // the cheque just settled or reversed stays under the cursor
    const int antes = grade->currentRow();
    try {
        cheques_ = CarregarPeriodo(db_, de->date(), ate->date());
        if (numeroPesquisado_) cheques_ = SoDoNumero(cheques_, numeroPesquisado_);
    } catch (const std::exception& e) {
        cheques_.clear();
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    const QStringList titulos{QStringLiteral("Nº Cheque"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                              QStringLiteral("Data Baixa"), QStringLiteral("Baixa?"),    QStringLiteral("Comp"),
                              QStringLiteral("Nº Banco"),   QStringLiteral("Agência"),    QStringLiteral("Banco"),
                              QStringLiteral("Nº Conta"),   QStringLiteral("Titular"),    QStringLiteral("Cliente"),
                              QStringLiteral("OBS")};
    grade->clear();
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(static_cast<int>(cheques_.size()));
    for (int i = 0; i < static_cast<int>(cheques_.size()); ++i) {
        const Cheque& c = cheques_[static_cast<size_t>(i)];
        const QStringList t{QString::number(c.numeroCheque), c.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                            c.valor.toStringBR(2, true),      c.dataBaixa.toString(QStringLiteral("dd/MM/yyyy")),
                            c.baixado ? QStringLiteral("S") : QStringLiteral("N"), QString::number(c.comp),
                            // a bank's code has three digits ("001")
                            QStringLiteral("%1").arg(c.numeroBanco, 3, 10, QLatin1Char('0')), QString::number(c.agencia), c.nomeBanco,
                            QString::number(c.numeroConta),   c.titular, c.nomeCliente, c.obs};
        for (int k = 0; k < t.size(); ++k) {
            auto* item = new QTableWidgetItem(t[k]);
            if (c.baixado) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(125, 254, 112));
            }
            grade->setItem(i, k, item);
        }
    }
    grade->resizeColumnsToContents();
    if (!cheques_.empty()) grade->setCurrentCell(antes >= 0 && antes < grade->rowCount() ? antes : 0, 0);
    linhaMudou();
}

Cheque* TFrmBaixaCheque::Atual()
{
    const int l = grade->currentRow();
    return l >= 0 && l < static_cast<int>(cheques_.size()) ? &cheques_[static_cast<size_t>(l)] : nullptr;
}

void TFrmBaixaCheque::linhaMudou()
{
    const Cheque* c = Atual();
    baixa->setEnabled(c && !c->baixado);
    estornar->setEnabled(c && c->baixado);
    alterar->setEnabled(c && c->origem == Origem::Cadastro);
    excluir->setEnabled(c && c->origem == Origem::Cadastro);
    origem->setText(c ? DescricaoOrigem(*c) : QString());
}

void TFrmBaixaCheque::BaixaClick()
{
    Cheque* c = Atual();
    if (!c || !baixa->isEnabled() || !funcoes::Pergunta(QStringLiteral("Deseja realmente dar baixa no cheque?"))) return;
    try {
        Baixar(db_, *c, hoje_());
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    Carregar();
}

void TFrmBaixaCheque::EstornoClick()
{
    Cheque* c = Atual();
    if (!c || !estornar->isEnabled() || !funcoes::Pergunta(QStringLiteral("Deseja realmente estornar a baixa?"))) return;
    try {
        Estornar(db_, *c);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    Carregar();
}

void TFrmBaixaCheque::PesquisarClick()
{
    const auto r = shell::ExecutarPesquisa(db_, PesquisaCheques(), this);
    if (!r) return;
    numeroPesquisado_ = r->value(QStringLiteral("numero_cheque")).toInt();
    Carregar();
    grade->setFocus();
}

bool TFrmBaixaCheque::editar(Cheque& c)
{
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Cheque"));
    auto* f = new QFormLayout(&d);
    auto* venc = new QDateEdit(c.vencimento.isValid() ? c.vencimento : hoje_(), &d);
    venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* numero = new QLineEdit(c.numeroCheque ? QString::number(c.numeroCheque) : QString(), &d);
    auto* valor = new QLineEdit(c.valor.toStringBR(2), &d);
    auto* banco = new QLineEdit(c.nomeBanco, &d);
    auto* titular = new QLineEdit(c.titular, &d);
    auto* cliente = new QLineEdit(c.nomeCliente, &d);
    auto* obs = new QLineEdit(c.obs, &d);
    f->addRow(QStringLiteral("Vencimento"), venc);
    f->addRow(QStringLiteral("Nº Cheque"), numero);
    f->addRow(QStringLiteral("R$"), valor);
    f->addRow(QStringLiteral("Nome do Banco"), banco);
    f->addRow(QStringLiteral("Titular"), titular);
    f->addRow(QStringLiteral("Nome Cliente"), cliente);
    f->addRow(QStringLiteral("Observação"), obs);
    auto* botoes = new QDialogButtonBox(&d);
    botoes->addButton(QStringLiteral("&Confirmar"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("C&ancelar"), QDialogButtonBox::RejectRole);
    f->addRow(botoes);
    connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted) return false;
    c.vencimento = venc->date();
    c.numeroCheque = numero->text().trimmed().toInt();
    c.valor = Currency::fromString(valor->text());
    c.nomeBanco = banco->text();
    c.titular = titular->text();
    c.nomeCliente = cliente->text();
    c.obs = obs->text();
    return true;
}

void TFrmBaixaCheque::IncluirClick()
{
    Cheque c;
    if (!editar(c)) return;
    try {
        GravarCheque(db_, c);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    Carregar();
}

void TFrmBaixaCheque::AlterarClick()
{
    Cheque* atual = Atual();
    if (!atual || atual->origem != Origem::Cadastro) return;
    if (atual->baixado) {
        funcoes::Alerta(QStringLiteral("Impossivel Alterar - Cheque já Baixado"));
        return;
    }
    Cheque c = *atual;
    if (!editar(c)) return;
    try {
        GravarCheque(db_, c);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    Carregar();
}

void TFrmBaixaCheque::ExcluirClick()
{
    Cheque* c = Atual();
    if (!c || c->origem != Origem::Cadastro) return;
    if (c->baixado) {
        funcoes::Alerta(QStringLiteral("Impossivel Excluir - Cheque já Baixado!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja Realmente Excluir esse Cheque?"))) return;
    try {
        ExcluirCheque(db_, *c);
        funcoes::Aviso(QStringLiteral("Cheque Excluído!"));
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    Carregar();
}

void TFrmBaixaCheque::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) BaixaClick();
    else if (e->key() == Qt::Key_F3) EstornoClick();
    else if (e->key() == Qt::Key_F6) PesquisarClick();
    else if (e->key() == Qt::Key_Escape) close();
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) focusNextChild();
    else QWidget::keyPressEvent(e);
}

}  // namespace Cheques
