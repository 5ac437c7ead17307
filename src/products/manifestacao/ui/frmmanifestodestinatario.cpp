/*
 * Builds and runs the form that lists the received NF-e notes of a period and lets the user query
 * for new ones, import an XML, send a manifestation or download a note. Listar fills the table
 * from the database and keeps pks_ and chaves_ in step with its rows; linhaAtual copies the
 * current row into the detail fields and loads its events. The actions run inside executarManif,
 * which turns exceptions into messages, and take the clock, the NF-e component and the dialogs
 * from servicos_. Consultar, ImportarXml and Transmitir end in Listar, which finds the selected
 * note again by the key held in chave_.
 */
#include "products/manifestacao/ui/frmmanifestodestinatario.h"

#include "fiscal/nfe/component/notasfiscais.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "products/entrada/importacao.h"
#include "products/manifestacao/manifestacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Manifestacao {

namespace {

// The colours of a row by its answer: background, text.
struct CorStatus {
    Escolha escolha;
    QColor fundo, texto;
    // Display text of the legend only. Rows are matched through TextoEscolha, whose wording
    // differs ("Não Manifestada" there, "Ainda não Manifestada" here), so this can change without
    // affecting the colours. Stored as UTF-8, hence the fromUtf8 where it is read.
    const char* legenda;
};
// The first entry must stay Nenhuma, because corDo falls back to it.
const CorStatus kCores[] = {
    {Escolha::Nenhuma, QColor(255, 255, 255), QColor(0, 0, 0), "Ainda não Manifestada"},
    {Escolha::Ciencia, QColor(192, 220, 192), QColor(0, 0, 0), "Ciencia da Operação"},
    {Escolha::Confirmacao, QColor(0, 128, 0), QColor(255, 255, 255), "Confirmação da Operação"},
    {Escolha::Desconhecimento, QColor(255, 0, 0), QColor(0, 0, 0), "Desconhecimento da Operação"},
    {Escolha::NaoRealizada, QColor(128, 0, 128), QColor(0, 0, 0), "Operação não realizada"},
};
// Finds the colours by comparing the stored status text, trimmed, with the text of each choice. An
// empty or unknown status gets the white row of Nenhuma, so the reference returned is valid for
// any input.
const CorStatus& corDo(const QString& status)
{
    for (const CorStatus& c : kCores)
        if (TextoEscolha(c.escolha) == status.trimmed()) return c;
    return kCores[0];
}

// Turns a stored ISO date into the form's format: "2024-03-05" becomes "05/03/2024". An absent
// value gives an empty string, and so does text that does not parse, since an invalid QDate
// formats as empty.
QString dataBR(const std::optional<QString>& v)
{
    return v ? QDate::fromString(*v, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Runs an action: its refusal or failure shown, the buttons it disabled put back by the caller.
bool executarManif(const std::function<void()>& f)
{
    // Refusals are caught ahead of std::exception, so they show their own message as an alert,
    // while other failures go through MensagemErroUsuario and show as errors. True means only that
    // f returned without throwing; an early return inside f, as on a cancelled folder choice,
    // counts as well.
    try {
        f();
        return true;
    } catch (const EManifestacao& e) {
        funcoes::Alerta(e.Message());
    } catch (const Entrada::EEntrada& e) {
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    return false;
}

}  // namespace

TFrmManifestodestinatario::TFrmManifestodestinatario(QSqlDatabase db, ServicosManifestacao servicos, QWidget* parent)
    : QWidget(parent), db_(db), servicos_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmManifestodestinatario"));
    setWindowTitle(QStringLiteral("Manifestação do Destinatário"));
    // The period starts as the last 15 days up to today: opened on 20 March, it runs from 5 March
    // to 20 March. The date comes from servicos_.agora, the clock the actions also use.
    const QDate hoje = servicos_.agora().date();
    de_ = new QDateEdit(hoje.addDays(-15), this);
    de_->setObjectName(QStringLiteral("De"));
    ate_ = new QDateEdit(hoje, this);
    ate_->setObjectName(QStringLiteral("Ate"));
    for (QDateEdit* d : {de_, ate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    consultar_ = new QPushButton(QStringLiteral("Consultar"), this);
    consultar_->setObjectName(QStringLiteral("btnConsultar"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("De:"), this));
    topo->addWidget(de_);
    topo->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    topo->addWidget(ate_);
    topo->addWidget(consultar_);
    topo->addStretch();
    for (const CorStatus& c : kCores) {
        auto* l = new QLabel(QString::fromUtf8(c.legenda), this);
        // The names count from 1 while the enum counts from 0, so Nenhuma is legenda1 and
        // NaoRealizada is legenda5.
        l->setObjectName(QStringLiteral("legenda%1").arg(static_cast<int>(c.escolha) + 1));
        // a style sheet, so that the program's style does not paint over the colours
        l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; font-weight: bold; padding: 2px 4px;")
                             .arg(c.fundo.name(), c.texto.name()));
        topo->addWidget(l);
    }

    lista_ = new QTableWidget(0, kColunas, this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setHorizontalHeaderLabels({QStringLiteral("Emissão"), QStringLiteral("Número"), QStringLiteral("VALOR DA NOTA"),
                                       QStringLiteral("CPF/CNPJ"), QStringLiteral("Razão Social"), QStringLiteral("TIPO"),
                                       QStringLiteral("Situação da NFe"), QStringLiteral("Situação da Manifestação"),
                                       QStringLiteral("PROTOCOLO"), QStringLiteral("INCLUÍDA"), QStringLiteral("DATA INCLUSÃO")});
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->verticalHeader()->setVisible(false);
    lista_->horizontalHeader()->setSectionResizeMode(cRazao, QHeaderView::Stretch);
    eventos_ = new QTableWidget(0, 5, this);
    eventos_->setObjectName(QStringLiteral("Eventos"));
    eventos_->setHorizontalHeaderLabels({QStringLiteral("CHAVE DA NFE"), QStringLiteral("DATA DO EVENTO"),
                                         QStringLiteral("PROTOCOLO"), QStringLiteral("SEQUENCIA"),
                                         QStringLiteral("SITUAÇÃO DA MANIFESTAÇÃO")});
    eventos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    eventos_->verticalHeader()->setVisible(false);
    eventos_->horizontalHeader()->setStretchLastSection(true);
    paginas_ = new QTabWidget(this);
    paginas_->addTab(lista_, QStringLiteral("Manifestação"));
    paginas_->addTab(eventos_, QStringLiteral("Todas as Manifestações Desta Nota"));
    // Index 1 is the events page because it was added second; linhaAtual uses the same index to
    // show or hide it, so the tab order matters.
    paginas_->setTabVisible(1, false);

    auto* caixaChave = new QGroupBox(QStringLiteral("Chave de Acesso"), this);
    auto* lc = new QHBoxLayout(caixaChave);
    chave_ = new QLineEdit(caixaChave);
    chave_->setObjectName(QStringLiteral("Chave"));
    chave_->setReadOnly(true);
    auto* importar = new QPushButton(QStringLiteral("Importar XML"), caixaChave);
    importar->setObjectName(QStringLiteral("btnImportarXml"));
    lc->addWidget(chave_, 1);
    lc->addWidget(importar);
    auto* dados = new QGroupBox(QStringLiteral("Dados da Nota"), this);
    auto* ld = new QFormLayout(dados);
    numero_ = new QLabel(dados);
    emitente_ = new QLabel(dados);
    emissao_ = new QLabel(dados);
    ld->addRow(QStringLiteral("Número"), numero_);
    ld->addRow(QStringLiteral("Emitente"), emitente_);
    ld->addRow(QStringLiteral("Emissão"), emissao_);
    auto* manif = new QGroupBox(QStringLiteral("Manifestação"), this);
    auto* lm = new QVBoxLayout(manif);
    escolha_ = new QComboBox(manif);
    escolha_->setObjectName(QStringLiteral("manifestacao"));
    // Items are added in enum order so that the combo index equals the Escolha value. Transmitir
    // casts the index straight back, and the justification field appears on the index of
    // NaoRealizada, 4.
    for (int i = 0; i <= static_cast<int>(Manifestacao::Escolha::NaoRealizada); ++i) escolha_->addItem(TextoEscolha(static_cast<Manifestacao::Escolha>(i)));
    justificativa_ = new QPlainTextEdit(manif);
    justificativa_->setObjectName(QStringLiteral("justificativa"));
    justificativa_->setVisible(false);
    justificativa_->setMaximumHeight(90);
    lm->addWidget(escolha_);
    lm->addWidget(justificativa_);
    transmitir_ = new QPushButton(QStringLiteral("Transmitir"), this);
    transmitir_->setObjectName(QStringLiteral("btnTransmitir"));
    baixar_ = new QPushButton(QStringLiteral("Download do XML"), this);
    baixar_->setObjectName(QStringLiteral("btnDownload"));
    auto* acoes = new QVBoxLayout;
    acoes->addWidget(transmitir_);
    acoes->addWidget(baixar_);
    acoes->addStretch();
    auto* baixo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(caixaChave);
    esquerda->addWidget(dados);
    baixo->addLayout(esquerda, 2);
    baixo->addWidget(manif, 1);
    baixo->addLayout(acoes);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(topo);
    corpo->addWidget(paginas_, 1);
    corpo->addLayout(baixo);
    resize(1300, 700);

    connect(consultar_, &QPushButton::clicked, this, &TFrmManifestodestinatario::Consultar);
    connect(importar, &QPushButton::clicked, this, &TFrmManifestodestinatario::ImportarXml);
    connect(transmitir_, &QPushButton::clicked, this, &TFrmManifestodestinatario::Transmitir);
    connect(baixar_, &QPushButton::clicked, this, &TFrmManifestodestinatario::Baixar);
    // The date signals are connected only after both edits have their starting dates, so building
    // the form does not trigger a listing for each of them.
    connect(de_, &QDateEdit::dateChanged, this, &TFrmManifestodestinatario::Listar);
    connect(ate_, &QDateEdit::dateChanged, this, &TFrmManifestodestinatario::Listar);
    connect(lista_, &QTableWidget::currentCellChanged, this, [this] { linhaAtual(); });
    connect(escolha_, &QComboBox::currentIndexChanged, this,
            [this](int i) { justificativa_->setVisible(i == static_cast<int>(Manifestacao::Escolha::NaoRealizada)); });
    // Has to come last: it reads the date edits and chave_ and fills lista_, all of which must
    // exist by now.
    Listar();
}

// Asks the provider for the component on each call and never returns null: an unset provider and a
// null result both end in the exception. Callers therefore use it inside executarManif, where the
// message reaches the user.
RIDOzNFe* TFrmManifestodestinatario::componente()
{
    RIDOzNFe* nfe = servicos_.componenteNFe ? servicos_.componenteNFe() : nullptr;
    if (!nfe) throw EManifestacao(QStringLiteral("O componente de NF-e desta estação não está configurado."));
    return nfe;
}

void TFrmManifestodestinatario::Listar()
{
    // Read before anything is cleared, so if the query throws, the table, pks_ and chaves_ still
    // agree with each other.
    const std::vector<NotaManifesto> r = NotasDoPeriodo(db_, de_->date(), ate_->date());
    // The key identifies the selection across the refill, since row numbers change with the period
    // and with new notes.
    const QString atual = chave_->text();
    pks_.clear();
    chaves_.clear();
    // Changing the row count can move the current cell, and linhaAtual would then read cells that
    // have no item yet. Signals stay blocked until each row has all its items and its entries in
    // pks_ and chaves_.
    lista_->blockSignals(true);
    lista_->setRowCount(static_cast<int>(r.size()));
    for (int i = 0; i < lista_->rowCount(); ++i) {
        const NotaManifesto& l = r[static_cast<size_t>(i)];
        // Table row i, pks_[i] and chaves_[i] are the same note. Reordering rows in the table
        // alone would make the actions work on the wrong note.
        pks_.push_back(l.pk);
        chaves_.push_back(l.chave);
        const QString valor = l.total ? Currency::fromString(*l.total).toString(2) : QStringLiteral("0.00");
        // The order here must follow the header labels and the column constants, because
        // linhaAtual and Baixar read cells back by cNumero, cRazao, cEmissao and cSituacaoManif.
        const QString textos[kColunas] = {dataBR(l.emissao), l.numero, valor, l.cpfCnpj, l.razaoSocial,
                                          l.tipoOperacao, l.statusNfe, l.statusManifestacao, l.protocolo,
                                          l.formaInclusao, dataBR(l.dataInclusao)};
        const CorStatus& cor = corDo(l.statusManifestacao);
        for (int c = 0; c < kColunas; ++c) {
            auto* cel = new QTableWidgetItem(textos[c]);
            cel->setBackground(cor.fundo);
            cel->setForeground(cor.texto);
            QFont f = cel->font();
            f.setBold(true);
            cel->setFont(f);
            lista_->setItem(i, c, cel);
        }
    }
    lista_->blockSignals(false);
    if (!atual.isEmpty()) Selecionar(atual);
}

// Makes the note with this key the current row; false, with the selection untouched, when the key
// is not in the listed period.
bool TFrmManifestodestinatario::Selecionar(const QString& chave)
{
    for (size_t i = 0; i < chaves_.size(); ++i)
        if (chaves_[i] == chave.trimmed()) {
            lista_->setCurrentCell(static_cast<int>(i), 0);
            // Called directly because setCurrentCell emits nothing when that cell is already
            // current, as can happen after a refill. When the signal does fire, the details are
            // simply loaded twice with the same result.
            linhaAtual();
            return true;
        }
    return false;
}

// Key of the current row's note, or 0 when no row is current (currentRow gives -1); callers treat
// 0 or less as no selection.
int TFrmManifestodestinatario::pkAtual() const
{
    const int r = lista_->currentRow();
    return r >= 0 && r < static_cast<int>(pks_.size()) ? pks_[static_cast<size_t>(r)] : 0;
}

// Shows the current row's note below the list. Without a valid row it returns and leaves the
// fields as they were. It dereferences the row's items unchecked, relying on Listar having filled
// each cell.
void TFrmManifestodestinatario::linhaAtual()
{
    const int r = lista_->currentRow();
    if (r < 0 || r >= static_cast<int>(pks_.size())) return;
    chave_->setText(chaves_[static_cast<size_t>(r)]);
    numero_->setText(lista_->item(r, cNumero)->text());
    emitente_->setText(lista_->item(r, cRazao)->text());
    emissao_->setText(lista_->item(r, cEmissao)->text());
    const std::vector<EventoManifesto> e = EventosDaChave(db_, chaves_[static_cast<size_t>(r)]);
    eventos_->setRowCount(static_cast<int>(e.size()));
    for (int i = 0; i < eventos_->rowCount(); ++i) {
        const EventoManifesto& l = e[static_cast<size_t>(i)];
        eventos_->setItem(i, 0, new QTableWidgetItem(l.chave));
        eventos_->setItem(i, 1, new QTableWidgetItem(dataBR(l.data)));
        eventos_->setItem(i, 2, new QTableWidgetItem(l.protocolo));
        eventos_->setItem(i, 3, new QTableWidgetItem(l.sequencia));
        eventos_->setItem(i, 4, new QTableWidgetItem(l.status));
    }
    // The history page appears only from the second event on; a note with none or one keeps it
    // hidden.
    paginas_->setTabVisible(1, eventos_->rowCount() >= 2);
    escolha_->setFocus();
}

void TFrmManifestodestinatario::Consultar()
{
    consultar_->setText(QStringLiteral("Consultando..."));
    // Disabled before processEvents, which repaints the button with its new text ahead of the
    // blocking query but also delivers waiting clicks; a second click must not start another
    // query.
    consultar_->setEnabled(false);
    QApplication::processEvents();
    executarManif([this] {
        // Read once, so that the date and the time passed on belong to the same instant even
        // around midnight. The qualified name in the next call is needed because the member
        // Consultar hides the free function.
        const QDateTime agora = servicos_.agora();
        const auto r = Manifestacao::Consultar(db_, *componente(), servicos_.cUF, servicos_.cnpj, agora.date(), agora);
        if (!r.naoLidos.isEmpty())
            funcoes::Alerta(QStringLiteral("A SEFAZ entregou documentos que não puderam ser lidos e não entraram na lista "
                                           "(a próxima consulta não os traz de novo):\r\n") +
                            r.naoLidos.join(QStringLiteral("\r\n")));
    });
    consultar_->setText(QStringLiteral("Consultar"));
    consultar_->setEnabled(true);
    // Runs after a failure too, because notes from the answers received before the error remain
    // stored and should appear.
    Listar();
}

void TFrmManifestodestinatario::ImportarXml()
{
    const QString arquivo = servicos_.escolherXml(this);
    // A blank path means no file was chosen, so nothing is shown or changed.
    if (arquivo.trimmed().isEmpty()) return;
    QString chave;
    const bool ok = executarManif([&] {
        RIDOzNFe* nfe = componente();
        // The goods receipt's checks of the note; a release asked where they want one.
        const auto conferir = [&](NotaFiscal& n) {
            // The check's verdict becomes an exception, which passes out through the import to
            // executarManif and appears as an alert. With PrecisaLiberacao the password is
            // requested only after the user answers yes; answering no and failing the release both
            // end in the same refusal.
            const Entrada::Veredito v = Entrada::VerificarNota(*nfe, n, servicos_.cnpj);
            if (v.tipo == Entrada::Veredito::Recusada) throw EManifestacao(v.motivo);
            if (v.tipo == Entrada::Veredito::PrecisaLiberacao &&
                !(funcoes::Pergunta(v.motivo + QStringLiteral("\r\nDeseja liberar a inclusão com a senha do gerente?")) &&
                  servicos_.liberarGerente()))
                throw EManifestacao(v.motivo + QStringLiteral("\r\nNecessário liberação do gerente para continuar!"));
        };
        chave = Manifestacao::ImportarXml(db_, *nfe, arquivo, servicos_.agora().date(), conferir);
    });
    if (!ok) return;
    const QDate hoje = servicos_.agora().date();
    // The import was given today's date, so a period ending earlier would hide the new note: with
    // an end of 10 March on 12 March, the end moves to 12 March.
    if (ate_->date() < hoje) ate_->setDate(hoje);
    // Must follow setDate, whose dateChanged signal already runs Listar and can put the previously
    // selected key back into chave_. Set here, the new key is the one the next Listar selects.
    chave_->setText(chave);
    Listar();
}

void TFrmManifestodestinatario::Transmitir()
{
    const auto escolha = static_cast<Manifestacao::Escolha>(escolha_->currentIndex());
    if (escolha == Manifestacao::Escolha::Nenhuma) {
        funcoes::Alerta(kSelecioneOpcao);
        escolha_->setFocus();
        return;
    }
    // Length is counted without surrounding blanks, so 14 letters plus spaces are refused and 15
    // pass. Only NaoRealizada needs the text.
    if (escolha == Manifestacao::Escolha::NaoRealizada && justificativa_->toPlainText().trimmed().size() < 15) {
        funcoes::Alerta(kJustificativaCurta);
        justificativa_->setFocus();
        return;
    }
    const int pk = pkAtual();
    if (pk <= 0) {
        funcoes::Alerta(QStringLiteral("Selecione a nota a manifestar."));
        return;
    }
    transmitir_->setText(QStringLiteral("Transmitindo..."));
    transmitir_->setEnabled(false);
    QApplication::processEvents();
    executarManif([&] {
        const QString resposta = Manifestacao::Transmitir(db_, *componente(), pk, servicos_.cnpj, escolha,
                                                          justificativa_->toPlainText(), servicos_.agora());
        // The answer is split on a bare carriage return and a whole element must equal "cStat:
        // 135" or "cStat: 136"; the code inside a longer line does not count. On acceptance the
        // success notice comes first, then the full answer, which is shown for any other status
        // too.
        const QStringList linhas = resposta.split(u'\r');
        if (linhas.contains(QStringLiteral("cStat: 135")) || linhas.contains(QStringLiteral("cStat: 136")))
            funcoes::Aviso(kSucesso);
        funcoes::Aviso(resposta);
    });
    transmitir_->setText(QStringLiteral("Transmitir"));
    transmitir_->setEnabled(true);
    // Refills the list so that the row takes its new status and colour; the note stays selected
    // through its key.
    Listar();
}

void TFrmManifestodestinatario::Baixar()
{
    const int pk = pkAtual();
    if (pk <= 0) return;
    // The status is taken from the table as last listed, and checked before the user is asked for
    // a folder.
    const QString status = lista_->item(lista_->currentRow(), cSituacaoManif)->text();
    if (status != TextoEscolha(Escolha::Ciencia) && status != TextoEscolha(Escolha::Confirmacao)) {
        funcoes::Alerta(kDownloadSemCiencia);
        return;
    }
    baixar_->setEnabled(false);
    executarManif([&] {
        const QString pasta = servicos_.escolherPasta(this);
        // Cancelling leaves only the lambda, so no message appears and the button is still enabled
        // again below.
        if (pasta.trimmed().isEmpty()) return;
        const QString nome = Manifestacao::Baixar(db_, *componente(), pk, servicos_.cUF, servicos_.cnpj, pasta);
        funcoes::Aviso(QStringLiteral("XML salvo em ") + nome);
    });
    baixar_->setEnabled(true);
}

// Receives the keys the focused child did not consume: Escape closes the form and Enter moves to
// the next field. In the justification box Enter still starts a new line, because QPlainTextEdit
// handles it itself.
void TFrmManifestodestinatario::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace Manifestacao
