/*
 * Gathers the data of one receipt on a form and hands it to a report. The customer code is the
 * key: leaving its field or choosing in the search fills the name box, which is for display, since
 * printing looks the customer up again by code. The issuer's details are read from parametros_nota
 * at each print. Only the amount is checked before printing.
 */
#include "finance/receivables/ui/frm_recibo_avulso.h"

#include "cash/contexto_caixa.h"
#include "finance/receivables/recibo_avulso.h"
#include "platform/report/saida.h"
#include "reports/campos.h"
#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ContasReceber {

TFrmReciboAvulso::TFrmReciboAvulso(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmReciboAvulso"));
    setWindowTitle(QStringLiteral("Impressão de Recibo Avulso"));
    codigo_cliente = new relatorios::CampoCodigo(this);
    codigo_cliente->setObjectName(QStringLiteral("codigo_cliente"));
    nome_cliente = new QLineEdit(this);
    nome_cliente->setReadOnly(true);
    valor = new funcoes::EditorValor(QStringLiteral("valor"), this);
    valor->DefinirRotulo(QStringLiteral("Valor Recebido"));
    referente = new QLineEdit(this);
    referente->setMaxLength(200);
    cidade = new QLineEdit(this);
    cidade->setMaxLength(60);
    data = new relatorios::CampoData(this);
    // The caller's clock is installed before hoje() is called, so that it is in place when the
    // first date is set; an empty function leaves the field's own clock.
    if (hoje) data->relogio = hoje;
    data->hoje();
    imprimir = new QPushButton(QStringLiteral("Imprimir Recibo"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(codigo_cliente);
    cliente->addWidget(nome_cliente, 1);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Cliente"), cliente);
    f->addRow(QStringLiteral("Valor Recebido"), valor);
    f->addRow(QStringLiteral("Referente a"), referente);
    f->addRow(QStringLiteral("Cidade"), cidade);
    f->addRow(QStringLiteral("Data Recebimento"), data);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(imprimir);
    b->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    connect(codigo_cliente, &QLineEdit::editingFinished, this, &TFrmReciboAvulso::CodigoAlterado);
    connect(codigo_cliente, &relatorios::CampoCodigo::pesquisar, this, &TFrmReciboAvulso::PesquisarCliente);
    connect(referente, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText sends the cursor to the end, so its position is kept and put back, or typing in
        // the middle of the text would jump. setText does not emit textEdited, so this handler
        // does not call itself.
        const int p = referente->cursorPosition();
        referente->setText(t.toUpper());
        referente->setCursorPosition(p);
    });
    connect(imprimir, &QPushButton::clicked, this, &TFrmReciboAvulso::ImprimirClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmReciboAvulso::CodigoAlterado()
{
    // The name goes first, so a blank or unknown code never keeps the previous customer's name
    // beside it.
    nome_cliente->clear();
    const QString texto = codigo_cliente->text().trimmed();
    if (texto.isEmpty()) return;
    // Text that is not a number converts to 0 and is looked up as code 0.
    const std::optional<QString> nome = NomeClienteRecibo(db_, texto.toLongLong());
    if (!nome) {
        // The code is cleared before the message appears: if the message takes the focus and
        // editingFinished fires again, the handler finds a blank field and returns.
        codigo_cliente->clear();
        funcoes::Alerta(QStringLiteral("Código não Encontrado!"));
        codigo_cliente->setFocus();
        return;
    }
    nome_cliente->setText(*nome);
}

void TFrmReciboAvulso::PesquisarCliente()
{
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("clientes");
    p.campoBusca = QStringLiteral("fantasia");
    p.colunas = QStringLiteral("nome, fantasia, codigo, credito, spc");
    p.titulo = QStringLiteral("Pesquisa De Clientes");
    const auto escolha = relatorios::pesquisaDados()->Execute(p);
    // A search closed without a choice leaves code and name as they were.
    if (!escolha) return;
    // setText does not fire editingFinished, so CodigoAlterado will not run and the name must be
    // filled from the chosen row. Both fields read here have to stay in p.colunas.
    codigo_cliente->setText(escolha->value(QStringLiteral("codigo")).toString());
    nome_cliente->setText(escolha->value(QStringLiteral("nome")).toString());
}

void TFrmReciboAvulso::ImprimirClick()
{
    // an empty or zero amount is no amount to receive
    if (!valor->Valido() || valor->Valor().roundTo(2) <= Currency()) {
        // An amount that vanishes at two decimal places ends here too: 0.004 rounds to 0.00 and is
        // refused, while 0.01 goes on to print.
        funcoes::Alerta(valor->MensagemInvalido());
        valor->setFocus();
        return;
    }
    DadosReciboAvulso d;
    const qlonglong codigo = codigo_cliente->text().trimmed().toLongLong();
    // A blank code becomes 0 and no check here stops the printing, so a customer is not required.
    ClienteDoRecibo(db_, codigo, d);
    d.valor = valor->Valor();
    // Upper case is applied again because the textEdited handler covers typing only, not text set
    // by the program.
    d.referente = referente->text().trimmed().toUpper();
    d.cidade = cidade->text().trimmed();
    // An empty date field gives an invalid QDate, not today's date.
    d.data = data->data().value_or(QDate());
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_);
    const auto campo = [&](const char* c) { return nota.Texto(QString::fromLatin1(c)).trimmed(); };
    // The values go in by position, so their order must follow the members of emitente.
    d.emitente = {campo("emitente_nomefantasia"), campo("emitente_telefone"), campo("emitente_logradouro"), campo("emitente_numero"),
                  campo("emitente_cidade"), campo("emitente_uf"), campo("emitente_cep")};
    auto r = RelatorioReciboAvulso(d);
    report::ConfiguracaoSaida cfg;
    report::executar(*r, cfg);
}

void TFrmReciboAvulso::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) close();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) focusNextChild();
    else QWidget::keyPressEvent(e);
}

}  // namespace ContasReceber
