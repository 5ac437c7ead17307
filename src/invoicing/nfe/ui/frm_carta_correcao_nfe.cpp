/*
 * Builds a dialog of two tabs over one note number: the first composes and sends a correction
 * letter, the second lists the stored letters and prints, saves or mails the focused one. The
 * constructor builds both pages before it fills a field, because the page builders set the widget
 * pointers the fill lines use. Sending goes through the injected m_enviar, while listing, printing
 * and mailing call m_gerencia directly. The list is read when its tab becomes current, and the row
 * actions take their sequence from its first column, with 0 standing for no row.
 */
#include "invoicing/nfe/ui/frm_carta_correcao_nfe.h"

#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nfedesk {

TFrmCartaCorrecaoNfe::TFrmCartaCorrecaoNfe(TransmissaoNFe& gerencia, int numero, Enviar enviar, QString assunto,
                                           QString mensagem, QString copiaSuporte, QWidget* parent)
    : QDialog(parent), m_gerencia(gerencia), m_numero(numero), m_enviar(std::move(enviar)), m_assunto(std::move(assunto)),
      m_mensagem(std::move(mensagem)), m_copia(std::move(copiaSuporte))
{
    setObjectName(QStringLiteral("FrmCartaCorrecaoNfe"));
    setWindowTitle(QStringLiteral("Carta de Correção da NFe"));
    // The default prompt has this dialog as its parent; SetPedirTextoInicial replaces it. An empty
    // optional means the user cancelled, which differs from an empty text. The folder prompt gets
    // no default here, so ImprimirClick tests it before the call.
    m_pedirTextoInicial = [this](const QString& legenda, const QString& rotulo, const QString& inicial) {
        return funcoes::PedirTextoDigitado(this, legenda, rotulo, inicial);
    };
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("<b>Correção NFe</b><br>Faça a correção da sua nfe."), this);
    raiz->addWidget(titulo);
    paginas = new QTabWidget(this);
    paginas->setTabPosition(QTabWidget::South);
    paginas->addTab(paginaNova(), QStringLiteral("Nova CCe"));
    paginas->addTab(paginaCorrecoes(), QStringLiteral("Correções desta Nota"));
    raiz->addWidget(paginas, 1);
    // Connected after both tabs are added, so the index change caused by adding the first tab runs
    // nothing. Index 1 is the list page, so the order of the addTab calls matters. A letter sent
    // on the first tab appears as soon as the user changes to the second.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) MostrarCorrecoes();
    });
    resize(900, 560);

    // the letters another program sent are stored by the note's consultation (the desk's
    // "Consultar"), never from an answer about another note
    const NotaDaCarta n = m_gerencia.DadosDaCarta(m_numero);
    cpfCnpj->setText(n.cpfCnpj);
    razaoSocial->setText(n.razaoSocial);
    numeroNota->setText(QString::number(m_numero));
    chave->setText(n.chave);
    dataCorrecao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // For display only: m_enviar receives just the text, and the sequence the letter really took
    // comes back in its result.
    sequencia->setText(QString::number(m_gerencia.ProximaSequenciaCCe(m_numero)));
    correcao->setPlainText(m_gerencia.TextoInicialCarta(m_numero));
    // setPlainText leaves the cursor at the start. Moving it to the end lets the user add a
    // correction behind the ones that still hold.
    correcao->moveCursor(QTextCursor::End);
    paginas->setCurrentIndex(0);
    correcao->setFocus();
}

QWidget* TFrmCartaCorrecaoNfe::paginaNova()
{
    auto* p = new QWidget(this);
    auto* f = new QFormLayout(p);
    correcao = new QPlainTextEdit(p);
    correcao->setObjectName(QStringLiteral("correcao"));
    correcao->setTabChangesFocus(true);
    f->addRow(QStringLiteral("Correção:"), correcao);
    regra = new QLabel(QStringLiteral("Cada nova carta substitui as anteriores por inteiro: o texto começa pelo da última "
                                      "carta aceita; mantenha nele todas as correções que ainda valem."),
                       p);
    regra->setObjectName(QStringLiteral("regra"));
    regra->setWordWrap(true);
    f->addRow(QString(), regra);
    // Takes the label pointer by reference, so one call sets the member and adds its row, and the
    // order of the calls is the order on screen. The captions hold accented letters, hence
    // fromUtf8.
    const auto rotulo = [&](QLabel*& l, const char* texto) {
        l = new QLabel(p);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        f->addRow(QString::fromUtf8(texto), l);
    };
    rotulo(sequencia, "Sequencia:");
    rotulo(cpfCnpj, "CPF/ CNPJ:");
    rotulo(numeroNota, "Nº da Nota:");
    rotulo(chave, "Chave NFe:");
    rotulo(razaoSocial, "Razão Social:");
    rotulo(dataCorrecao, "Data da Correção:");
    transmitir = new QPushButton(QStringLiteral("Transmitir CC-e"), p);
    // A QDialog can press an auto-default button on Enter. With this off, Enter does not send a
    // letter by accident.
    transmitir->setAutoDefault(false);
    f->addRow(QString(), transmitir);
    connect(transmitir, &QPushButton::clicked, this, &TFrmCartaCorrecaoNfe::TransmitirClick);
    return p;
}

QWidget* TFrmCartaCorrecaoNfe::paginaCorrecoes()
{
    auto* p = new QWidget(this);
    auto* v = new QVBoxLayout(p);
    correcoes = new QTableWidget(0, 5, p);
    correcoes->setObjectName(QStringLiteral("correcoes"));
    correcoes->setHorizontalHeaderLabels({QStringLiteral("SEQ. "), QStringLiteral("CPF/CNPJ"), QStringLiteral("Emissão"),
                                          QStringLiteral("Status"), QStringLiteral("Descrição")});
    correcoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    correcoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    correcoes->setSelectionMode(QAbstractItemView::SingleSelection);
    // The first four columns fit their contents and the fifth, the description, takes the
    // remaining width.
    for (int c = 0; c < 4; ++c) correcoes->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    correcoes->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    correcoes->verticalHeader()->setVisible(false);
    v->addWidget(correcoes, 1);
    auto* botoes = new QHBoxLayout;
    gerarPdf = new QPushButton(QStringLiteral("Gerar PDF"), p);
    imprimir = new QPushButton(QStringLiteral("Imprimir"), p);
    enviarEmail = new QPushButton(QStringLiteral("Enviar Email"), p);
    mensagemEmail = new QLabel(p);
    botoes->addWidget(mensagemEmail, 1);
    for (QPushButton* b : {gerarPdf, imprimir, enviarEmail}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(gerarPdf, &QPushButton::clicked, this, [this] { ImprimirClick(true); });
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(false); });
    connect(enviarEmail, &QPushButton::clicked, this, &TFrmCartaCorrecaoNfe::EnviarEmailClick);
    return p;
}

void TFrmCartaCorrecaoNfe::MostrarCorrecoes()
{
    const auto cartas = m_gerencia.CartasDaNota(m_numero);
    correcoes->setRowCount(static_cast<int>(cartas.size()));
    for (int r = 0; r < correcoes->rowCount(); ++r) {
        const CartaDaNota& c = cartas[static_cast<size_t>(r)];
        const QString celulas[] = {QString::number(c.seq), c.cpfCnpj, c.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                                   c.status, c.descricao};
        // The table owns each item it is given and deletes the one it replaces, so reading the
        // list again leaks nothing.
        for (int k = 0; k < 5; ++k) correcoes->setItem(r, k, new QTableWidgetItem(celulas[k]));
    }
    // Focuses the last row so that the buttons have a letter to act on: with three letters that is
    // row 2. An empty list leaves no current row, and seqFocada then gives 0.
    if (correcoes->rowCount() > 0) correcoes->setCurrentCell(correcoes->rowCount() - 1, 0);
}

// Reads the sequence back from the text of column 0, so that column must stay a plain number. A
// focused row showing "2" gives 2, and 0 tells the callers to do nothing.
int TFrmCartaCorrecaoNfe::seqFocada() const
{
    const int r = correcoes->currentRow();
    return r >= 0 && correcoes->item(r, 0) ? correcoes->item(r, 0)->text().toInt() : 0;
}

void TFrmCartaCorrecaoNfe::TransmitirClick()
{
    const QString texto = correcao->toPlainText();
    // Spaces and line breaks count towards the length: 14 characters are refused and 15 go
    // through.
    if (texto.size() < 15) {
        funcoes::Alerta(QStringLiteral("O Texto da Correção deve terino mínimo 15 caracteres"), QStringLiteral("ERRO"));
        return;
    }
    // Disabled while the call is out, so a second click cannot send the same letter twice. An
    // empty result leaves the dialog as it was, with the text kept for another try.
    transmitir->setEnabled(false);
    const std::optional<ResultadoNFe> r = m_enviar(texto);
    transmitir->setEnabled(true);
    if (!r) return;
    // a letter the authority registered is good news, not a warning
    if (!r->mensagem.isEmpty()) {
        if (r->tipo == ResultadoNFe::Tipo::Corrigida) funcoes::Aviso(r->mensagem);
        else funcoes::Alerta(r->mensagem);
    }
    if (r->tipo != ResultadoNFe::Tipo::Corrigida) {
        correcao->setFocus();
        return;
    }
    // the sequence the letter took (another station's letter may have taken the one shown)
    const int enviada = r->seq > 0 ? r->seq : sequencia->text().toInt();
    // The label must change only after enviada is taken, since that falls back on it. If the label
    // shows 2 and the result says 3, letter 3 is printed and the label moves on to the next free
    // number.
    sequencia->setText(QString::number(m_gerencia.ProximaSequenciaCCe(m_numero)));
    // the next letter starts from this one, which it will replace
    correcao->setPlainText(texto);
    // The accepted letter is printed at once. A SemAlteracao result stays silent here, and another
    // kind is shown as an error if it has a message.
    const ResultadoNFe impressa = m_gerencia.ImprimirCartaCorrecao(m_numero, enviada, false);
    if (impressa.tipo != ResultadoNFe::Tipo::SemAlteracao && !impressa.mensagem.isEmpty())
        funcoes::Erro(impressa.mensagem);
}

void TFrmCartaCorrecaoNfe::ImprimirClick(bool pdf)
{
    const int seq = seqFocada();
    if (!seq) return;
    if (pdf) {
        // A missing prompt and a cancelled one both give an empty folder, which stops before
        // anything is generated. The chosen folder is handed over before the print call below.
        const QString pasta = m_pedirPasta ? m_pedirPasta(QStringLiteral("Selecione A Pasta onde Deseja Salvar o PDF"))
                                           : QString();
        if (pasta.isEmpty()) return;
        if (m_definirPastaPDF) m_definirPastaPDF(pasta);
    }
    const ResultadoNFe r = m_gerencia.ImprimirCartaCorrecao(m_numero, seq, pdf);
    if (r.mensagem.isEmpty()) return;
    if (r.tipo == ResultadoNFe::Tipo::SemAlteracao) funcoes::Alerta(r.mensagem);
    else if (r.tipo == ResultadoNFe::Tipo::Recusada) funcoes::Alerta(r.mensagem);
    else funcoes::Erro(r.mensagem);
}

void TFrmCartaCorrecaoNfe::EnviarEmailClick()
{
    const int seq = seqFocada();
    if (!seq) return;
    // Cancel at this prompt gives up the whole mail, whereas Cancel at the subject or message
    // prompts only keeps the configured text.
    const auto para = m_pedirTextoInicial(QStringLiteral("Enviar Email"), QStringLiteral("Email de destino"),
                                          m_gerencia.EmailDoCliente(m_numero));
    if (!para) return;
    // as the NF-e's mail: the parameters' texts, or what the user types where they let him (Cancel keeps the parameter's)
    QString assunto = m_assunto, mensagem = m_mensagem;
    if (m_alterarTextos) {
        if (const auto a = m_pedirTextoInicial(QStringLiteral("Enviar Email"), QStringLiteral("Assunto do Email"), QString()))
            assunto = *a;
        if (const auto t = m_pedirTextoInicial(QStringLiteral("Enviar Email"), QStringLiteral("Mensagem do Email"), QString()))
            mensagem = *t;
    }
    mensagemEmail->setText(QStringLiteral("Enviando CCe por Email..."));
    enviarEmail->setText(QStringLiteral("Enviando..."));
    // The button stays off until the call returns, and its caption and the label are then put back
    // whatever the result.
    enviarEmail->setEnabled(false);
    const ResultadoNFe r = m_gerencia.EnviarCartaPorEmail(m_numero, seq, para->trimmed(), assunto, mensagem, m_copia);
    enviarEmail->setText(QStringLiteral("Enviar Email"));
    enviarEmail->setEnabled(true);
    mensagemEmail->clear();
    // the mail sent is said as news; a refusal (no address, no letter) is a warning
    if (r.tipo == ResultadoNFe::Tipo::SemAlteracao) funcoes::Aviso(r.mensagem);
    else if (r.tipo == ResultadoNFe::Tipo::Recusada) funcoes::Alerta(r.mensagem);
    else funcoes::Erro(r.mensagem);
}

void TFrmCartaCorrecaoNfe::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Outside the correction box Enter moves the focus and never reaches QDialog, which could
    // press a default button. Inside the box it has to remain a line break.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !correcao->hasFocus()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace nfedesk
