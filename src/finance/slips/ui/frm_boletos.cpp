/*
 * Drives three slip windows: a desk that lists slips and sends, prints, mails or deletes them, a
 * window that settles a bank's return file, and a list of paid slips waiting to be checked. Slip
 * rules stay in the called functions; the code here collects the user's choices, passes them on
 * and turns results and failures into messages. The desk and the paid-slip list use their grids as
 * state: later clicks read the record number back from column 0, so column positions are part of
 * the logic. The return window works in a fixed order of account, file and confirmation, and
 * choosing another account discards the reader together with the file it had read.
 */
#include "finance/slips/ui/frm_boletos.h"

#include "cash/contexto_caixa.h"
#include "finance/slips/conferencia_boletos.h"
#include "finance/slips/email_boleto.h"
#include "finance/slips/remessa_boletos.h"
#include "finance/slips/retorno_boletos.h"
#include "finance/slips/ui/frm_criacao_boletos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace Boletos {

namespace {

// The slip windows' keys: Esc closes the window, Enter moves to the next control (the keys a field
// or list does not take for itself reach the window). False: not one of them.
bool teclaDasJanelasBoletos(QWidget& janela, QKeyEvent* e, const std::function<void()>& proximo)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        janela.close();
        return true;
    }
    // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out before the
    // test. Ctrl+Enter or Shift+Enter still leaves a modifier set and falls through to false.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        proximo();
        return true;
    }
    return false;
}

// Takes the moment from the business clock, the source the return's settlement date also comes
// from, and not from the machine's time directly.
TDateTime agoraDosBoletos() { return TDateTime::fromQDateTime(UFuncoesCaixa::RelogioNegocio::Agora()); }

QString moedaDosBoletos(Currency c) { return c.toStringBR(2, true); }

// A query's rows into a read-only grid, the first column's value kept as the row's key. Dates as
// dd/MM/yyyy; the money columns (by index) as amounts with the decimal comma, to the right.
void preencherGradeBoletos(QTableWidget* grade, const std::vector<QVariantList>& linhas, const QStringList& titulos,
                           const QList<int>& moeda = {})
{
    // clear() also drops the header items, so the titles are set anew at each fill, after the
    // column count because labels beyond it are ignored. Rows survive clear(), hence
    // setRowCount(0), which also leaves the grid without a current row until one is chosen again.
    grade->clear();
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(0);
    for (const QVariantList& valores : linhas) {
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        // The titles decide how many columns are shown: a query row with fewer values gives empty
        // cells, since value(c) past the end is an invalid QVariant, and extra values at the end
        // are left out.
        for (int c = 0; c < titulos.size(); ++c) {
            const QVariant v = valores.value(c);
            QString texto = v.toString();
            // A null amount stays a blank cell; without this test it would go through the Currency
            // conversion and be formatted as money.
            const bool dinheiro = moeda.contains(c) && !v.isNull();
            if (v.typeId() == QMetaType::QDate) texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (dinheiro) texto = moedaDosBoletos(Currency::fromString(texto));
            auto* item = new QTableWidgetItem(texto);
            if (dinheiro) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Cells must stay read-only because the clicks take the slip number and the sent mark
            // from their text; an edited cell would point an action at another record.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grade->setItem(linha, c, item);
        }
    }
    grade->resizeColumnsToContents();
}

// Builds the grid shared by the three windows. Whole-row, single selection fits the actions, which
// work on one current row. The parent owns the grid.
QTableWidget* novaGradeBoletos(QWidget* pai)
{
    auto* g = new QTableWidget(pai);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

// ---- desk ----

TFrmGerarBoletos::TFrmGerarBoletos(QSqlDatabase db, int estacao, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmGerarBoletos"));
    setWindowTitle(QStringLiteral("Gerar Boletos"));
    grade = novaGradeBoletos(this);
    naoGerados = new QLabel(this);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    gerarNovamente = new QPushButton(QStringLiteral("&Gerar Remessa Novamente"), this);
    imprimir = new QPushButton(QStringLiteral("Im&primir"), this);
    email = new QPushButton(QStringLiteral("E-&mail"), this);
    excluir = new QPushButton(QStringLiteral("E&xcluir"), this);
    incluirBoletos = new QPushButton(QStringLiteral("&Incluir Boletos"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    exibirNaoGerados = new QRadioButton(QStringLiteral("Exibir boletos que não foram gerados"), this);
    exibirGerados = new QRadioButton(QStringLiteral("Exibir boletos que já foram gerados"), this);
    exibirTodos = new QRadioButton(QStringLiteral("Todos"), this);
    // Radio buttons under one parent exclude each other, so checking one unchecks the rest. This
    // check comes before the connections below, so it triggers no load; the grid is first filled
    // by the call that ends the constructor.
    exibirNaoGerados->setChecked(true);
    auto* visoes = new QHBoxLayout;
    for (QRadioButton* b : {exibirNaoGerados, exibirGerados, exibirTodos}) visoes->addWidget(b);
    visoes->addStretch();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluirBoletos, imprimir, email, excluir}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(naoGerados);
    for (QPushButton* b : {gerarNovamente, confirmar, cancelar}) botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(visoes);
    v->addWidget(grade);
    v->addLayout(botoes);
    // A change of view fires toggled twice, once for the button switched off and once for the one
    // switched on. Only the latter reloads, so the query for the list is not run twice.
    for (QRadioButton* b : {exibirNaoGerados, exibirGerados, exibirTodos})
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) Recarregar();
        });
    connect(confirmar, &QPushButton::clicked, this, &TFrmGerarBoletos::ConfirmarClick);
    connect(gerarNovamente, &QPushButton::clicked, this, &TFrmGerarBoletos::GerarRemessaNovamenteClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrmGerarBoletos::ImprimirClick);
    connect(email, &QPushButton::clicked, this, &TFrmGerarBoletos::EmailClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmGerarBoletos::ExcluirClick);
    connect(incluirBoletos, &QPushButton::clicked, this, &TFrmGerarBoletos::IncluirBoletosClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    Recarregar();
}

// A list still open is freed with this window, after this window's own parts: its end must not
// reload a grid that is gone.
TFrmGerarBoletos::~TFrmGerarBoletos()
{
    for (TFrmCriaListaBoletos* f : findChildren<TFrmCriaListaBoletos*>()) disconnect(f, nullptr, this, nullptr);
}

void TFrmGerarBoletos::IncluirBoletosClick()
{
    // The day is passed as a function and not as a date, so a list left open past midnight can
    // still ask for the current day.
    auto* f = new TFrmCriaListaBoletos(db_, estacao_, [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); }, this);
    // The Window flag gives the child a window of its own while this desk remains its owner.
    f->setWindowFlag(Qt::Window);
    // Closing has to destroy the list, because the reload hangs on its destroyed signal. Without
    // this attribute closing would only hide it, and the desk would go on showing the old rows.
    f->setAttribute(Qt::WA_DeleteOnClose);
    connect(f, &QObject::destroyed, this, &TFrmGerarBoletos::Recarregar);
    f->resize(1000, 640);
    f->show();
}

void TFrmGerarBoletos::Recarregar()
{
    const VisaoBoletos visao = exibirGerados->isChecked() ? VisaoBoletos::Gerados
                               : exibirTodos->isChecked() ? VisaoBoletos::Todos
                                                          : VisaoBoletos::NaoGerados;
    // Other methods depend on this column order: BoletoAtual reads the slip number from column 0
    // and ExcluirClick the sent mark from column 8, while {6} marks Valor as money. Inserting a
    // column before any of them means changing those indexes too.
    preencherGradeBoletos(grade, BoletosDaGeracao(db_, visao),
                          {QStringLiteral("Nº Boleto"), QStringLiteral("Conta"), QStringLiteral("Banco"),
                           QStringLiteral("Cliente"), QStringLiteral("Nº Venda"), QStringLiteral("Vencimento"),
                           QStringLiteral("Valor"), QStringLiteral("Nosso Número"), QStringLiteral("Remessa Gerada"),
                           QStringLiteral("Nº Remessa"), QStringLiteral("Parc. Inicio"), QStringLiteral("Parc. Fim")},
                          {6});
    // what the next remittance would take, whichever view is shown
    const auto pendentes =
        visao == VisaoBoletos::NaoGerados ? grade->rowCount() : static_cast<int>(BoletosDaGeracao(db_, VisaoBoletos::NaoGerados).size());
    naoGerados->setText(QStringLiteral("Boletos que não foram gerados: %1").arg(pendentes));
    // The button follows the unsent count and not the visible rows, so it can be enabled over an
    // empty list of sent slips and disabled over a full one.
    confirmar->setEnabled(pendentes > 0);
}

void TFrmGerarBoletos::keyPressEvent(QKeyEvent* e)
{
    // focusNextChild() is protected in QWidget, so the free helper cannot call it and receives it
    // wrapped in a lambda. Keys the helper refuses go on to the base class.
    if (!teclaDasJanelasBoletos(*this, e, [this] { focusNextChild(); })) QWidget::keyPressEvent(e);
}

// Gives 0 when no row is current, the cell is missing or its text is not a number; callers take
// anything up to 0 as no selection.
int TFrmGerarBoletos::BoletoAtual() const
{
    const int l = grade->currentRow();
    return l < 0 || !grade->item(l, 0) ? 0 : grade->item(l, 0)->text().toInt();
}

namespace {

void mostrarRemessaBoletos(const ResultadoRemessa& r)
{
    QStringList arquivos;
    for (const auto& a : r.arquivos) arquivos << QDir::toNativeSeparators(a.remessa);
    // The paths are filled in last on purpose: arg() replaces markers in the text built so far, so
    // a folder name containing "%2" would otherwise receive the slip count.
    const QString gerada = QStringLiteral("Remessa Nº %1: %2 boleto(s).\r\n%3")
                               .arg(r.numero)
                               .arg(r.titulos)
                               .arg(arquivos.join(QStringLiteral("\r\n")));
    // Accounts can be refused while others are written. One refusal is enough to turn the success
    // notice into an alert, which still gives the number and files of what was generated before
    // listing the refused accounts.
    if (r.recusas.isEmpty()) funcoes::Aviso(QStringLiteral("Remessa gerada com sucesso !\r\n") + gerada);
    else
        funcoes::Alerta(gerada + QStringLiteral("\r\n\r\nContas não geradas (seus boletos continuam para a próxima "
                                                "remessa):\r\n") +
                        r.recusas.join(QStringLiteral("\r\n")));
}

// Holds what a new remittance and a repeated one have in common; GerarRemessaNovamenteClick adds
// repetir to it, ConfirmarClick sends it as it is.
PedidoRemessa pedidoDoFormulario(int estacao)
{
    PedidoRemessa p;
    p.estacao = estacao;
    p.agora = agoraDosBoletos();
    p.pastaPadrao = platform::dataDir() + QStringLiteral("/Bancos");
    return p;
}

}  // namespace

void TFrmGerarBoletos::ConfirmarClick()
{
    // the remittance sends what the not-sent view lists: the user sees it before the question
    if (!exibirNaoGerados->isChecked()) exibirNaoGerados->setChecked(true);
    if (!funcoes::Pergunta(QStringLiteral("Deseja gerar a remessa ?"))) return;
    try {
        mostrarRemessaBoletos(GerarRemessa(db_, pedidoDoFormulario(estacao_)));
        // The list is read again after a successful run, so slips now marked as sent leave the
        // not-sent view and the pending count and button follow.
        Recarregar();
    } catch (const ERemessaBoleto& e) {
        // A refusal by the remittance engine is shown in its own words. Other failures go to the
        // next handler, which must also consider that the write may have gone through.
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        // a remittance that may stand is never told failed: its slips may already be marked sent
        funcoes::Alerta(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a remessa era gerada"), QStringLiteral("ela foi gravada e os seus boletos dados como enviados"),
             QStringLiteral("as remessas (\"Gerar Remessa  novamente\" refaz o arquivo de uma delas)"),
             QStringLiteral("gerar outra"), {}}));
        // When the outcome is uncertain the grid is left as it was before the attempt; after a
        // definite failure it is read again.
        if (!funcoes::DesfechoIncerto(e)) Recarregar();
    }
}

void TFrmGerarBoletos::GerarRemessaNovamenteClick()
{
    bool ok = false;
    const QString texto = QInputDialog::getText(this, QStringLiteral("Gerar Remessa  novamente"),
                                                QStringLiteral("Digite o  numero:"), QLineEdit::Normal, QString(), &ok);
    if (!ok) return;
    bool numero = false;
    const int n = texto.trimmed().toInt(&numero);
    // toInt clears the flag for empty text, "12a" or a number too large for int; the second test
    // turns away "0" and "-3", which do parse.
    if (!numero || n <= 0) {
        funcoes::Alerta(QStringLiteral("Número de remessa inválido: \"%1\".").arg(texto.trimmed()));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja gerar a remessa  novamente ?"))) return;
    try {
        PedidoRemessa p = pedidoDoFormulario(estacao_);
        // This field alone sets the request apart from a new remittance: the same GerarRemessa is
        // asked for number n. The desk's list is not reloaded afterwards.
        p.repetir = n;
        mostrarRemessaBoletos(GerarRemessa(db_, p));
    } catch (const ERemessaBoleto& e) {
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
    }
}

void TFrmGerarBoletos::ImprimirClick()
{
    const int boleto = BoletoAtual();
    if (boleto <= 0) {
        funcoes::Alerta(QStringLiteral("Selecione um boleto."));
        return;
    }
    try {
        // The printing call takes a list of slips; the desk passes just the current one.
        ImprimirBoletos(db_, {boleto}, agoraDosBoletos());
    } catch (const ERemessaBoleto& e) {
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
    }
}

void TFrmGerarBoletos::EmailClick()
{
    const int boleto = BoletoAtual();
    if (boleto <= 0) {
        funcoes::Alerta(QStringLiteral("Selecione um boleto."));
        return;
    }
    bool ok = false;
    const QString para = QInputDialog::getText(this, QStringLiteral("Enviar Email"), QStringLiteral("Email de destino"),
                                               QLineEdit::Normal, EmailDoBoleto(db_, boleto), &ok);
    // Only this first prompt can call the mail off. Cancelling either of the next two keeps the
    // default and goes on to send.
    if (!ok) return;
    const QString proposta = AssuntoPadraoEmail(db_, estacao_);
    QString assunto = QInputDialog::getText(this, QStringLiteral("Enviar Email"), QStringLiteral("Assunto do Email"),
                                            QLineEdit::Normal, proposta, &ok);
    if (!ok) assunto = proposta;
    QString mensagem = QInputDialog::getText(this, QStringLiteral("Enviar Email"), QStringLiteral("Mensagem do Email"),
                                             QLineEdit::Normal, proposta, &ok);
    // The message falls back to the same text as the default subject. Confirming an emptied field
    // is different from cancelling it: the empty text is passed on as typed.
    if (!ok) mensagem = proposta;
    try {
        // The mail service lives only for this one message and must be configured before it is
        // handed to the sending call. Both steps sit in the try, so the success notice appears
        // only if neither threw.
        EmailBoletoSmtp servico;
        // The server's chain against the installation's CA bundle of mail, else the system's.
        ConfigurarEmailBoleto(servico, db_, estacao_,
                              platform::Settings::value(QStringLiteral("Email"), QStringLiteral("ArquivoCA")).toString());
        EnviarBoletoPorEmail(db_, boleto, para, assunto, mensagem, servico, agoraDosBoletos());
        funcoes::Aviso(QStringLiteral("E-mail enviado com sucesso!"));
    } catch (const ERemessaBoleto& e) {
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
    }
}

void TFrmGerarBoletos::ExcluirClick()
{
    const int boleto = BoletoAtual();
    if (boleto <= 0) {
        funcoes::Alerta(QStringLiteral("Selecione um boleto."));
        return;
    }
    try {
        if (!funcoes::Pergunta(QStringLiteral("Deseja excluir o boleto selecionado ?"))) return;
        // An empty text means there is no second question to ask. Otherwise the returned text is
        // itself the question, and refusing it leaves the slip alone.
        const QString venda = PerguntaExclusaoVenda(db_, boleto);
        if (!venda.isEmpty() && !funcoes::Pergunta(venda)) return;
        // the slip as the list shows it: sent or not
        const int l = grade->currentRow();
        // Three states are passed on: true for "S", also with blanks around it, false for other
        // text, and no value when the cell does not exist. It is the state the user saw when
        // deciding, which may have changed in the database since the list was loaded.
        const std::optional<bool> enviado =
            grade->item(l, 8) ? std::optional<bool>(grade->item(l, 8)->text().trimmed() == QLatin1String("S")) : std::nullopt;
        ExcluirBoleto(db_, boleto, UFuncoesCaixa::Host().UsuarioNome(), UFuncoesCaixa::RelogioNegocio::Agora(), enviado);
    } catch (const ERemessaBoleto& e) {
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
    }
    // Runs after a failed deletion as well, so the user sees the slips as they now stand.
    // Declining either question returns earlier and keeps the grid and its selection.
    Recarregar();
}

// ---- return file ----

namespace {

// The accounts' box, read again from the database each time its list is opened.
class ComboContas : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> antesDeAbrir;
    void showPopup() override
    {
        // The refresh has to precede the base call, which shows the items present at that moment.
        // The hook may be unset, and calling an empty std::function would throw.
        if (antesDeAbrir) antesDeAbrir();
        QComboBox::showPopup();
    }
};

}  // namespace

TFrmLerArquivoRetornoBoletos::TFrmLerArquivoRetornoBoletos(QSqlDatabase db, int estacao, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmLerArquivoRetornoBoletos"));
    setWindowTitle(QStringLiteral("Ler arquivo retorno boletos"));
    auto* lista = new ComboContas(this);
    lista->antesDeAbrir = [this] { RecarregarContas(); };
    banco = lista;
    // Runs while caminho does not exist yet, so it must not reach BancoEscolhido, which clears
    // that field. It does not: the still empty box yields account 0, the blank entry selected
    // afterwards also carries 0, and equal codes mean no change of account.
    RecarregarContas();
    caminho = new QLineEdit(this);
    // The path cannot be typed; it is set by LerArquivo after a successful read, so the field
    // names the file whose titles are loaded.
    caminho->setReadOnly(true);
    procurar = new QPushButton(QStringLiteral("..."), this);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    baixas = novaGradeBoletos(this);
    total = new QLabel(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Selecione o banco"), this));
    topo->addWidget(banco, 1);
    auto* arq = new QHBoxLayout;
    arq->addWidget(new QLabel(QStringLiteral("Selecione o caminho do arquivo de retorno"), this));
    arq->addWidget(caminho, 1);
    arq->addWidget(procurar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(total);
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(arq);
    v->addWidget(baixas);
    v->addLayout(botoes);
    connect(banco, &QComboBox::currentIndexChanged, this, &TFrmLerArquivoRetornoBoletos::BancoEscolhido);
    connect(procurar, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Pesquisa arquivo de retorno"));
        // Cancelling the dialog gives an empty name and keeps the file read before.
        if (!f.isEmpty()) LerArquivo(f);
    });
    connect(confirmar, &QPushButton::clicked, this, &TFrmLerArquivoRetornoBoletos::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

// Defined here, where RetornoBoletos is a complete type, as destroying the reader that retorno_
// owns requires.
TFrmLerArquivoRetornoBoletos::~TFrmLerArquivoRetornoBoletos() = default;

void TFrmLerArquivoRetornoBoletos::keyPressEvent(QKeyEvent* e)
{
    if (!teclaDasJanelasBoletos(*this, e, [this] { focusNextChild(); })) QWidget::keyPressEvent(e);
}

void TFrmLerArquivoRetornoBoletos::RecarregarContas()
{
    // The choice is remembered by account code, because the same account may sit at another
    // position after the reload.
    const int escolhida = banco->currentData().toInt();
    {
        // Clearing and refilling the box would emit currentIndexChanged and run BancoEscolhido,
        // which would throw away the file already read each time the list is opened or the window
        // activated.
        const QSignalBlocker calado(banco);
        banco->clear();
        banco->addItem(QString(), 0);
        for (const ContaCriacao& c : ContasDaCriacao(db_))
            banco->addItem(QStringLiteral("%1 - %2 - Ag. %3 - C/C %4").arg(c.codigo).arg(c.nome, c.agencia, c.numero), c.codigo);
        // findData gives -1 for an account that is gone, and max turns that into the blank entry
        // at 0. With account 7 chosen and since removed, the code goes from 7 to 0 and the reader
        // is dropped below; if 7 only moved, the codes match and the file stays loaded.
        banco->setCurrentIndex(std::max(0, banco->findData(escolhida)));
    }
    // The chosen account was removed meanwhile: nothing stays set up for it.
    if (banco->currentData().toInt() != escolhida) BancoEscolhido();
}

void TFrmLerArquivoRetornoBoletos::showEvent(QShowEvent* e)
{
    RecarregarContas();
    QWidget::showEvent(e);
}

bool TFrmLerArquivoRetornoBoletos::event(QEvent* e)
{
    // Accounts changed in another window appear as soon as the user comes back to this one; while
    // it is hidden the query is spared, since showEvent does the reload.
    if (e->type() == QEvent::WindowActivate && isVisible()) RecarregarContas();
    return QWidget::event(e);
}

void TFrmLerArquivoRetornoBoletos::BancoEscolhido()
{
    // The old reader goes first, and its titles with it, so a blank choice or a failed setup
    // cannot leave a file of the previous account ready to be confirmed.
    retorno_.reset();
    caminho->clear();
    const int conta = banco->currentData().toInt();
    if (conta <= 0) return;
    try {
        auto r = std::make_unique<RetornoBoletos>(db_, estacao_);
        r->ConfigurarConta(conta);
        // The reader is kept only once ConfigurarConta has succeeded. If that throws, the local
        // pointer frees it and retorno_ stays null, which LerArquivo and ConfirmarClick take as no
        // account chosen.
        retorno_ = std::move(r);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void TFrmLerArquivoRetornoBoletos::LerArquivo(const QString& arquivo)
{
    if (!retorno_) {
        funcoes::Alerta(QStringLiteral("Selecione um Banco para importar o arquivo de remessa"));
        return;
    }
    try {
        retorno_->LerArquivo(arquivo);
        caminho->setText(QDir::toNativeSeparators(arquivo));
    } catch (const std::exception& e) {
        // After a failed read the field must not go on naming the earlier file.
        caminho->clear();
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void TFrmLerArquivoRetornoBoletos::ConfirmarClick()
{
    // Covers both gaps in the order of steps: no account set up, and an account without a file
    // read. The pointer test must come first.
    if (!retorno_ || retorno_->Titulos() == 0) {
        funcoes::Alerta(QStringLiteral("Selecione o banco e o arquivo de retorno."));
        return;
    }
    ResultadoRetorno r;
    try {
        r = retorno_->Confirmar(UFuncoesCaixa::RelogioNegocio::Hoje());
    } catch (const std::exception& e) {
        // a settlement that may stand is never told to be tried again
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e,
            QStringLiteral("Ocorreu um erro no momento de atualizar as contas á receber, tente  novamente!\r\n") +
                funcoes::MensagemErroUsuario(e),
            {QStringLiteral("as contas á receber do arquivo de retorno eram baixadas"), QStringLiteral("elas foram baixadas"),
             QStringLiteral("as contas á receber dos títulos do arquivo"), QStringLiteral("ler o arquivo de novo"), {}}));
        // Leaves before the grid is touched, so the result of an earlier import stays on screen.
        return;
    }
    baixas->clear();
    const QStringList titulos{QStringLiteral("Cliente"),        QStringLiteral("Documento"),
                              QStringLiteral("Valor"),          QStringLiteral("Valor Recebido"),
                              QStringLiteral("Tarifa"),         QStringLiteral("ABC"),
                              QStringLiteral("Data Recebimento"), QStringLiteral("Nosso Número"),
                              QStringLiteral("Situação")};
    baixas->setColumnCount(static_cast<int>(titulos.size()));
    baixas->setHorizontalHeaderLabels(titulos);
    // every title of the file, then every line the reader skipped or mended, with the reason
    baixas->setRowCount(static_cast<int>(r.linhas.size() + r.avisos.size()));
    Currency soma, tarifas;
    int linha = 0;
    for (const LinhaRetorno& l : r.linhas) {
        // Only settled lines count. Lines of 100.00 and 50.00 settled with a tariff of 2.50 each,
        // beside an unsettled one of 80.00, give 150.00 received and 5.00 in tariffs. A list slip
        // has its tariff on its last receivable, so adding up the lines counts it once.
        if (l.baixada) {
            soma += l.valorRecebido;
            tarifas += l.tarifa;
        }
        // The order here must match titulos, as cells are placed by position. The last column
        // holds either "Baixada" or the reason the title was not settled.
        const QStringList c{l.cliente, l.documento, moedaDosBoletos(l.valor), moedaDosBoletos(l.valorRecebido),
                            moedaDosBoletos(l.tarifa), l.abc, l.dataRecebimento.toString(QStringLiteral("dd/MM/yyyy")),
                            l.nossoNumero, l.baixada ? QStringLiteral("Baixada") : l.situacao};
        for (int k = 0; k < c.size(); ++k) baixas->setItem(linha, k, new QTableWidgetItem(c[k]));
        ++linha;
    }
    // Notices continue from the row after the last title and fill just the last column. With 40
    // title lines and 2 notices they take rows 40 and 41 of the 42 set above.
    for (const QString& a : r.avisos) {
        baixas->setItem(linha, static_cast<int>(titulos.size()) - 1, new QTableWidgetItem(QStringLiteral("Aviso do arquivo: ") + a));
        ++linha;
    }
    baixas->resizeColumnsToContents();
    total->setText(QStringLiteral("Total recebido: %1 - Tarifas: %2").arg(moedaDosBoletos(soma), moedaDosBoletos(tarifas)));
    // Comes after the grid and total are filled, so the details are already in place when the
    // message appears.
    funcoes::Aviso(MensagemDoRetorno(r));
}

// ---- paid-slip listing ----

TFrmImportaArqBoletos::TFrmImportaArqBoletos(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmImportaArqBoletos"));
    setWindowTitle(QStringLiteral("Importação de Arquivo de Boletos"));
    // Unlike the return window's path, this one can be typed, which is why ImportarClick trims it
    // and checks for blanks.
    arquivo = new QLineEdit(this);
    escolher = new QPushButton(QStringLiteral("..."), this);
    importar = new QPushButton(QStringLiteral("Importar"), this);
    conferido = new QPushButton(QStringLiteral("Conferido"), this);
    grade = novaGradeBoletos(this);
    auto* cab = new QLabel(QStringLiteral("Importação de Boletos Pagos para Conferência"), this);
    auto* arq = new QHBoxLayout;
    arq->addWidget(new QLabel(QStringLiteral("Escolha o Arquivo"), this));
    arq->addWidget(arquivo, 1);
    arq->addWidget(escolher);
    arq->addWidget(importar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(cab);
    v->addLayout(arq);
    v->addWidget(grade);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(conferido);
    v->addLayout(b);
    connect(escolher, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Escolha o Arquivo"));
        if (!f.isEmpty()) arquivo->setText(f);
    });
    connect(importar, &QPushButton::clicked, this, &TFrmImportaArqBoletos::ImportarClick);
    connect(conferido, &QPushButton::clicked, this, &TFrmImportaArqBoletos::ConferidoClick);
    Recarregar();
}

void TFrmImportaArqBoletos::keyPressEvent(QKeyEvent* e)
{
    if (!teclaDasJanelasBoletos(*this, e, [this] { focusNextChild(); })) QWidget::keyPressEvent(e);
}

void TFrmImportaArqBoletos::Recarregar()
{
    // Column 0 is the number ConferidoClick sends back; {4, 6} marks Valor and Valor Pago as
    // money.
    preencherGradeBoletos(grade, ConferenciasPendentes(db_),
                          {QStringLiteral("Nº"), QStringLiteral("Código"), QStringLiteral("Cliente"),
                           QStringLiteral("Emissão"), QStringLiteral("Valor"), QStringLiteral("Data de Pagamento"),
                           QStringLiteral("Valor Pago")},
                          {4, 6});
}

void TFrmImportaArqBoletos::ImportarClick()
{
    if (arquivo->text().trimmed().isEmpty()) {
        funcoes::Alerta(QStringLiteral("Selecione o arquivo que deseja importar!"));
        arquivo->setFocus();
        return;
    }
    try {
        const ResultadoConferencia r = ImportarConferencia(db_, arquivo->text().trimmed());
        QString texto = QStringLiteral("Arquivo importado êxito: %1 linha(s)").arg(r.importadas);
        // Repeated lines are mentioned only if there are some: 7 imported and 3 repeated read "7
        // linha(s), 3 já importada(s) antes.", while 7 and 0 read "7 linha(s)." alone.
        if (r.repetidas > 0) texto += QStringLiteral(", %1 já importada(s) antes").arg(r.repetidas);
        texto += u'.';
        if (!r.avisos.isEmpty()) texto += QStringLiteral("\r\n") + r.avisos.join(QStringLiteral("\r\n"));
        funcoes::Aviso(texto);
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    // Also runs after a failed import, so the grid shows what the database holds and not what the
    // attempt was meant to add.
    Recarregar();
}

void TFrmImportaArqBoletos::ConferidoClick()
{
    const int l = grade->currentRow();
    // Without a current row the click does nothing and gives no message.
    if (l < 0 || !grade->item(l, 0)) return;
    MarcarConferido(db_, grade->item(l, 0)->text().toInt());
    // The refill clears the current row, so a second click marks nothing more until another row
    // becomes current.
    Recarregar();
}

}  // namespace Boletos
