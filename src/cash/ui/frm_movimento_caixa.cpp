/*
 * Runs the withdrawal (sangria) and the supply (suprimento) of register cash with one form class,
 * where a descriptor supplies the texts, the account table and the printer choice. Each change of
 * the six amounts recalculates the total, and an account can be typed as a code or picked from a
 * search. ConfirmarClick() checks the amounts, refreshes the register's state, posts the movement,
 * prints its voucher and opens the drawer. The fields are the only store of the entry: the posting
 * and imprimir() both read them, so Iniciar() may clear them only after printing.
 */
#include "cash/ui/frm_movimento_caixa.h"

#include "cash/comprovantes.h"
#include "cash/lancamentos_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/letras_da_janela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace UFuncoesCaixa {

// One pointer for each kind of movement, null while no such window exists. The detailed closing
// form closes the windows through them.
TFrmMovimentoCaixa* FrmSangriaCaixa = nullptr;
TFrmMovimentoCaixa* FrmSuprimentoCaixa = nullptr;

// The difference table of the two forms.
const DescritorMovimento kSangria{u'G',
                                  "Sangria De Caixa",
                                  "FrmSangriaCaixa",
                                  "despesa",
                                  "Despesa",
                                  "despesas",
                                  "Pesquisa De Despesas",
                                  "Sangria efetuada com sucesso!",
                                  "Ocorreu um erro no momento de finalizar a sangria.",
                                  "Ocorreu um erro no momento de imprimir a sangria.",
                                  true,
                                  "SANGRIA DE CAIXA",
                                  "Despesa: ",
                                  "a sangria era gravada",
                                  "ela foi lançada no caixa"};
// The values are matched by position, in the same order as in kSangria. Neighbouring texts have
// the same type, so two swapped ones would still compile and show up only on screen or on the
// voucher.
const DescritorMovimento kSuprimento{u'U',
                                     "Suprimento De Caixa",
                                     "FrmSuprimentoCaixa",
                                     "receita",
                                     "Receita",
                                     "receitas",
                                     "Pesquisa De Receitas",
                                     "Suprimento efetuada com sucesso!",
                                     "Ocorreu um erro no momento de finalizar a suprimento.",
                                     "Ocorreu um erro no momento de imprimir a suprimento.",
                                     false,
                                     "SUPRIMENTO DE CAIXA",
                                     "Receita: ",
                                     "o suprimento era gravado",
                                     "ele foi lançado no caixa"};

namespace {
QString u8Caixa(const char* t) { return QString::fromUtf8(t); }
}  // namespace

TFrmMovimentoCaixa::TFrmMovimentoCaixa(const DescritorMovimento& d, QSqlDatabase db, QWidget* parent)
    : FormCaixa(u8Caixa(d.titulo), u8Caixa(d.nomeForm), db, parent), descritor(d)
{
    (d.operacao == u'G' ? FrmSangriaCaixa : FrmSuprimentoCaixa) = this;
    // Field, label and posted amount share the index: valores[i] belongs to kColunasFormasCaixa[i]
    // here and goes to m.valores[i] on confirmation.
    for (int i = 0; i < 6; ++i) {
        valores[i] = new CampoValor(u8Caixa(kColunasFormasCaixa[i]), this);
        formulario()->addRow(u8Caixa(kRotulosFormasCaixa[i]), valores[i]);
        valores[i]->DefinirRotulo(u8Caixa(kRotulosFormasCaixa[i]));
        // The handler uses total, which is created after this loop, so no amount may be set until
        // the constructor has passed that point.
        connect(valores[i], &CampoValor::valorAlterado, this, [this] {
            // amounts no column holds (a code scanned into two fields) could sum past the money
            // type as they are typed: no total is shown until each holds one, and the confirmation
            // names the field
            Currency t;
            // With 100,00 and 50,00 typed and the rest zero, the total shows 150,00; one invalid
            // field leaves it blank until corrected.
            for (CampoValor* v : valores) {
                if (!v->Valido()) {
                    total->clear();
                    return;
                }
                t += v->Valor();
            }
            total->DefinirValor(t);
        });
    }
    total = new CampoValor(QStringLiteral("total"), this, true);
    total->DefinirRotulo(QStringLiteral("Total"));
    formulario()->addRow(QStringLiteral("Total"), total);
    historico = new QLineEdit(this);
    historico->setObjectName(QStringLiteral("historico"));
    historico->setMaxLength(45);
    // textEdited fires for typing only, so the setText() inside does not call the handler again.
    // setText() also moves the cursor to the end; putting it back lets the user go on typing in
    // the middle of the text.
    connect(historico, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int c = historico->cursorPosition();
        historico->setText(t.toUpper());
        historico->setCursorPosition(c);
    });
    formulario()->addRow(QStringLiteral("Histórico"), historico);
    auto* linha = new QHBoxLayout;
    codigoConta = new QLineEdit(this);
    codigoConta->setObjectName(QStringLiteral("codigo_") + u8Caixa(d.colunaConta));
    // Nine digits reach at most 999999999, which fits an int, so the conversion in CodigoEditado()
    // fails on characters that are not digits and not on size.
    codigoConta->setMaxLength(9);
    codigoConta->installEventFilter(this);
    pesquisar = new QPushButton(QStringLiteral("..."), this);
    pesquisar->setObjectName(QStringLiteral("pesquisar"));
    nomeConta = new QLineEdit(this);
    nomeConta->setObjectName(QStringLiteral("nome_") + u8Caixa(d.colunaConta));
    nomeConta->setReadOnly(true);
    nomeConta->setMaxLength(45);
    linha->addWidget(codigoConta);
    linha->addWidget(pesquisar);
    linha->addWidget(nomeConta);
    formulario()->addRow(QStringLiteral("Código"), linha);
    formulario()->addRow(QStringLiteral("CAIXA:"), new QLabel(funcoes::vParametrosEstacao, this));
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    adicionarBotoes();
    // The cast is unchecked and relies on the base form's top layout being a box layout. Coming
    // after adicionarBotoes(), the status line is appended last.
    static_cast<QBoxLayout*>(layout())->addWidget(status);
    connect(confirmar, &QPushButton::clicked, this, &TFrmMovimentoCaixa::ConfirmarClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmMovimentoCaixa::PesquisarClick);
    connect(codigoConta, &QLineEdit::editingFinished, this, &TFrmMovimentoCaixa::CodigoEditado);
    // Has to stay at the end: it touches the amounts, the total, the history and the account
    // fields, which must all exist by then.
    Iniciar();
}

TFrmMovimentoCaixa::~TFrmMovimentoCaixa()
{
    // One class serves both pointers, so each is compared; a window replaced by a newer one
    // matches neither and clears nothing.
    if (FrmSangriaCaixa == this) FrmSangriaCaixa = nullptr;
    if (FrmSuprimentoCaixa == this) FrmSuprimentoCaixa = nullptr;
}

// Returns the form to a blank entry. It also runs after a posting that leaves the window open, so
// a second click on confirm finds a zero total and is refused.
void TFrmMovimentoCaixa::Iniciar()
{
    for (CampoValor* v : valores) v->DefinirValor(Currency());
    total->DefinirValor(Currency());
    historico->clear();
    codigoConta->clear();
    nomeConta->clear();
    valores[0]->setFocus();
}

// Only watches the code field's focus to show or clear the F6 hint; every event still goes on to
// the base form.
bool TFrmMovimentoCaixa::eventFilter(QObject* o, QEvent* e)
{
    if (o == codigoConta) {
        if (e->type() == QEvent::FocusIn) status->setText(QStringLiteral("Tecle [F6] Para Pesquisar"));
        else if (e->type() == QEvent::FocusOut) status->clear();
    }
    return FormCaixa::eventFilter(o, e);
}

void TFrmMovimentoCaixa::keyPressEvent(QKeyEvent* e)
{
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if (e->key() == Qt::Key_F6 && focusWidget() == codigoConta) {
        if (funcoes::SairDoCampo(codigoConta)) PesquisarClick();
        return;
    }
    FormCaixa::keyPressEvent(e);
}

void TFrmMovimentoCaixa::PesquisarClick()
{
    // A search left without a choice changes nothing. setText() does not emit editingFinished, so
    // the name is filled here together with the code.
    if (const auto c = PesquisarConta(db_, u8Caixa(descritor.tabelaConta), u8Caixa(descritor.tituloPesquisa), this)) {
        codigoConta->setText(c->codigo);
        nomeConta->setText(c->nome);
        confirmar->setFocus();
    }
}

// An empty code is accepted and just clears the name. Text that is not a number, such as "12a",
// skips the query and ends like an unknown code: both fields are cleared and the user is warned.
void TFrmMovimentoCaixa::CodigoEditado()
{
    const QString codigo = codigoConta->text().trimmed();
    if (codigo.isEmpty()) {
        nomeConta->clear();
        return;
    }
    bool ok = false;
    const int c = codigo.toInt(&ok);
    const QVariant nome = ok ? NomeDaContaCaixa(db_, u8Caixa(descritor.tabelaConta), c) : QVariant();
    if (nome.isValid()) {
        nomeConta->setText(nome.toString());
    } else {
        codigoConta->clear();
        nomeConta->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    }
}

// Nothing is written until the amounts, their sum and the register's state have been checked. A
// refusal or error up to and including the posting leaves what was typed on screen.
void TFrmMovimentoCaixa::ConfirmarClick()
{
    if (!funcoes::ConferirValores(valores)) return;
    // each amount fits its column, their sum may not
    if (!funcoes::ConferirSoma(total, {valores[0], valores[1], valores[2], valores[3], valores[4], valores[5]})) return;
    // Compared after rounding to cents: a total of 0,004 becomes 0,00 and is refused like zero or
    // a negative one.
    if (total->Valor().roundTo(2) <= Currency()) {
        funcoes::Alerta(QStringLiteral("Valor inválido !"));
        valores[0]->setFocus();
        return;
    }
    // the register open now, on today's date: the window may have stayed open over a closing and the
    // next opening, or the manager's reopening of a day
    try {
        StatusCaixaOk(false, false, db_);
    } catch (const std::exception& e) {
        funcoes::Erro(u8Caixa(descritor.erroLancamento) + u'\r' + QStringLiteral("Erro: ") + funcoes::MensagemErroUsuario(e));
        return;
    }
    // Built after the status check, so the register number and the shift are the current ones and
    // not those from when the window opened.
    DadosMovimento m;
    m.operacao = descritor.operacao;
    m.numeroCaixa = vNumeroCaixa;
    m.turno = vTurno;
    m.data = RelogioNegocio::Hoje();
    for (int i = 0; i < 6; ++i) m.valores[i] = valores[i]->Valor();
    m.total = total->Valor();
    m.historico = historico->text();
    m.codigoConta = codigoConta->text();
    m.nomeConta = nomeConta->text();
    m.codigoUsuario = Host().UsuarioId();
    m.nomeUsuario = Host().UsuarioNome();
    try {
        LancarMovimento(db_, m);
    } catch (const ECaixa& e) {
        funcoes::Alerta(e.Message());
        return;
    } catch (const std::exception& e) {
        // posted again over one that stands, the money would leave (or enter) the register twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, u8Caixa(descritor.erroLancamento) + u'\r' + QStringLiteral("Erro: ") + QString::fromUtf8(e.what()),
            {u8Caixa(descritor.gravando), u8Caixa(descritor.efeito), QStringLiteral("os movimentos do caixa"),
             QStringLiteral("lançar de novo"), QStringLiteral("Os valores digitados continuam na tela.")}));
        return;
    }
    // Told before printing because the movement is already posted; a printing error then gets its
    // own message and does not read as a failed posting.
    funcoes::Aviso(u8Caixa(descritor.sucesso));
    try {
        imprimir();
    } catch (const std::exception& e) {
        funcoes::Erro(u8Caixa(descritor.erroImpressao) + u'\r' + QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
    // Reached even when the voucher failed, since the cash still has to be moved.
    AbrirGavetaCaixa(db_);
    if (pFechar) close();
    else Iniciar();
}

// Reads the amounts and texts from the fields again, so it has to run before Iniciar() clears
// them.
void TFrmMovimentoCaixa::imprimir()
{
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_);
    const ImpressoraCaixa i = ImpressoraCaixa::De(p);
    // The voucher is printed only while this parameter reads true and the register has its generic
    // printer on; otherwise the method returns without a message.
    if (!p.Logico(QStringLiteral("nao_imprime_sangria_suprimento")) || !i.generica) return;
    // Only the target printer may differ: when the descriptor asks for it, as the withdrawal's
    // does, the choice comes from the sales parameters. The voucher's layout settings come from
    // the register's parameters in both cases.
    const ImpressoraCaixa troca =
        descritor.impressoraDaVenda ? ImpressoraCaixa::De(LinhaParametros::Ler(QStringLiteral("parametros_venda"), db_)) : i;
    ValoresMovimento v;
    for (int k = 0; k < 6; ++k) v.valores[k] = valores[k]->Valor();
    v.total = total->Valor();
    v.historico = historico->text();
    v.codigoConta = codigoConta->text();
    v.nomeConta = nomeConta->text();
    v.usuario = Host().UsuarioNome();
    ImprimirComprovante(windowTitle(),
                        ComprovanteMovimento(i.cfg, EmpresaComprovante::Ler(db_),
                                             {u8Caixa(descritor.tituloComprovante), u8Caixa(descritor.linhaConta)},
                                             RelogioNegocio::Agora(), v),
                        troca.setaImpressora, troca.outraImpressora);
}

}  // namespace UFuncoesCaixa
