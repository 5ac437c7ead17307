/*
 * Shows the CT-e documents of a period with the state of their manifestation, and runs the query,
 * the XML import, the sending of a manifestation and the XML download from one window. Listar
 * reads the rows through the window's own connection, while those four actions hand their main
 * work to the worker and touch the widgets only outside the lambdas they pass to it. The row's pk,
 * kept in the grid's first column, ties the two together: PkAtual reads it back for Transmitir,
 * and each download button carries its own. Consultar and Transmitir list again after success and
 * after a reported failure, ImportarXml only after success, BaixarXml not at all.
 */
#include "invoicing/transport/ui/frm_manifestacao_cte.h"

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/manifestacao_cte.h"
#include "invoicing/transport/gerencia_cte.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace transportdesk {

namespace {

// The colours of a manifestation's state (background, text).
std::pair<QColor, QColor> cores(const QString& manifestacao)
{
    // The comparison is on the whole text, so Listar trims the state before asking. A state that
    // matches none of the four, an empty one included, ends as black on white.
    if (manifestacao == TextoEscolhaCTe(EscolhaCTe::Ciencia)) return {QColor(192, 220, 192), Qt::black};
    if (manifestacao == TextoEscolhaCTe(EscolhaCTe::Confirmacao)) return {QColor(0, 128, 0), Qt::white};
    if (manifestacao == TextoEscolhaCTe(EscolhaCTe::Desconhecimento)) return {QColor(255, 0, 0), Qt::black};
    if (manifestacao == TextoEscolhaCTe(EscolhaCTe::NaoRealizada)) return {QColor(128, 0, 128), Qt::black};
    return {Qt::white, Qt::black};
}

// The order is a contract: Listar fills its cells in this same order, and LinhaAtual reads columns
// 0, 1 and 4 by number. A column inserted or moved here must be followed there and in
// kColunaDownload.
const QStringList kColunas = {QStringLiteral("Emissão"),      QStringLiteral("Número"),
                              QStringLiteral("Valor"),        QStringLiteral("CPF/CNPJ"),
                              QStringLiteral("Razão Social"), QStringLiteral("Situação do CTe"),
                              QStringLiteral("Situação da Manifestação"), QStringLiteral("PROTOCOLO"),
                              QStringLiteral("Download do XML"), QStringLiteral("INCLUÍDA"),     QStringLiteral("DATA INCLUSÃO")};

// Position of "Download do XML" in kColunas, counted from 0.
const int kColunaDownload = 8;

}  // namespace

// Builds the widgets and connects them, but does not list: the grid stays empty until Listar is
// called or one of the dates changes. The worker is held by reference, so it must outlive the
// window.
TFrmManifestacaoCTe::TFrmManifestacaoCTe(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent)
    : QWidget(parent), m_db(db), m_trabalhador(trabalhador)
{
    setWindowTitle(QStringLiteral("Manifestação do Destinatário Cte"));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* gChave = new QGroupBox(QStringLiteral("Chave de Acesso"), this);
    auto* lChave = new QHBoxLayout(gChave);
    m_chave = new QLineEdit(gChave);
    m_chave->setReadOnly(true);
    m_importar = new QPushButton(QStringLiteral("Importar XML"), gChave);
    lChave->addWidget(m_chave, 1);
    lChave->addWidget(m_importar);
    topo->addWidget(gChave, 2);
    auto* gDados = new QGroupBox(QStringLiteral("Dados do CTe"), this);
    auto* lDados = new QFormLayout(gDados);
    // The pairs hold the addresses of the member pointers, so the loop both creates each field and
    // stores it in its member.
    for (auto [campo, rotulo] : {std::pair{&m_numero, "Número"}, std::pair{&m_emitente, "Emitente"}, std::pair{&m_emissao, "Emissão"}}) {
        *campo = new QLineEdit(gDados);
        (*campo)->setReadOnly(true);
        lDados->addRow(QString::fromUtf8(rotulo), *campo);
    }
    topo->addWidget(gDados, 2);
    raiz->addLayout(topo);

    auto* gManif = new QGroupBox(QStringLiteral("Manifestação"), this);
    auto* lManif = new QVBoxLayout(gManif);
    auto* linha = new QHBoxLayout;
    m_escolha = new QComboBox(gManif);
    // The items must follow the numeric order of EscolhaCTe, with no gap: the index is cast
    // straight to the enum in Transmitir, and the enum is cast to an index where the justification
    // is shown or hidden.
    for (EscolhaCTe e : {EscolhaCTe::Nenhuma, EscolhaCTe::Ciencia, EscolhaCTe::Confirmacao, EscolhaCTe::Desconhecimento, EscolhaCTe::NaoRealizada})
        m_escolha->addItem(TextoEscolhaCTe(e));
    m_transmitir = new QPushButton(QStringLiteral("Transmitir"), gManif);
    linha->addWidget(m_escolha, 1);
    linha->addWidget(m_transmitir);
    lManif->addLayout(linha);
    m_justificativa = new QPlainTextEdit(gManif);
    m_justificativa->setPlaceholderText(QStringLiteral("Justificativa"));
    m_justificativa->setMaximumHeight(80);
    m_justificativa->setVisible(false);
    lManif->addWidget(m_justificativa);
    raiz->addWidget(gManif);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Listar Notas Incluídas"), this));
    // The period starts 15 days back and ends today: opened on 20 March, it runs from 5 to 20
    // March.
    m_de = new QDateEdit(QDate::currentDate().addDays(-15), this);
    m_ate = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {m_de, m_ate}) d->setCalendarPopup(true);
    periodo->addWidget(new QLabel(QStringLiteral("De:"), this));
    periodo->addWidget(m_de);
    periodo->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    periodo->addWidget(m_ate);
    m_consultar = new QPushButton(QStringLiteral("Consultar"), this);
    periodo->addWidget(m_consultar);
    periodo->addStretch();
    raiz->addLayout(periodo);

    m_grade = new QTableWidget(0, kColunas.size(), this);
    m_grade->setHorizontalHeaderLabels(kColunas);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(m_grade, 1);

    // The two questions are replaceable functions, so a caller can answer them without a dialog.
    // An empty string means cancelled, for the file and for the folder alike.
    pedirArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Importar XML"), QString(), QStringLiteral("XML (*.xml)"));
    };
    pedirPasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a Pasta onde deseja salvar o XML"), QString(),
                                                 QFileDialog::ShowDirsOnly);
    };
    connect(m_de, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(m_ate, &QDateEdit::dateChanged, this, [this] { Listar(); });
    connect(m_consultar, &QPushButton::clicked, this, [this] { Consultar(); });
    connect(m_importar, &QPushButton::clicked, this, [this] { ImportarXml(); });
    connect(m_transmitir, &QPushButton::clicked, this, [this] { Transmitir(); });
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this] { LinhaAtual(); });
    // the justification goes with the two choices that send the disagreement
    connect(m_escolha, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_justificativa->setVisible(i == static_cast<int>(EscolhaCTe::Desconhecimento) || i == static_cast<int>(EscolhaCTe::NaoRealizada));
    });
}

// Rebuilds the whole grid for the chosen period and puts the selection back on the same document,
// found by its pk and not by its row number, which may have changed.
void TFrmManifestacaoCTe::Listar()
{
    // Read before the rows are cleared, since clearing them loses the current row.
    const int pk = PkAtual();
    const std::vector<LinhaManifestacaoCTe> linhas = ListarManifestacoesCTe(m_db, m_de->date(), m_ate->date());
    // Without the blocker, clearing the rows and choosing one again would fire currentCellChanged
    // and run LinhaAtual on a half-built grid. It stays in force to the end of the method, which
    // is why LinhaAtual is called by hand there.
    const QSignalBlocker bloqueio(m_grade);
    m_grade->setRowCount(0);
    int atual = -1;
    for (const LinhaManifestacaoCTe& l : linhas) {
        const int r = m_grade->rowCount();
        m_grade->insertRow(r);
        // One text per entry of kColunas. A row without a value gets a blank cell, not 0.00, and
        // 1234.5 shows as 1234.50; the empty ninth text lies under the download button.
        const QStringList v = {l.emissao.toString(QStringLiteral("dd/MM/yyyy")),
                               l.numero,
                               l.valor ? QString::number(*l.valor, 'f', 2) : QString(),
                               l.cpfCnpj,
                               l.razaoSocial,
                               l.statusCte,
                               l.statusManifestacao,
                               l.protocolo,
                               QString(),
                               l.formaInclusao,
                               l.inclusao.toString(QStringLiteral("dd/MM/yyyy"))};
        const auto [fundo, texto] = cores(l.statusManifestacao.trimmed());
        for (int c = 0; c < v.size(); ++c) {
            auto* item = new QTableWidgetItem(v[c]);
            item->setBackground(fundo);
            item->setForeground(texto);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            // Only the first column carries the pk and the access key, so PkAtual and LinhaAtual
            // must look for them there whichever cell is current.
            if (c == 0) {
                item->setData(Qt::UserRole, l.pk);
                item->setData(Qt::UserRole + 1, l.chave);
            }
            m_grade->setItem(r, c, item);
        }
        auto* baixar = new QPushButton(QStringLiteral("Download do XML"), m_grade);
        // The button keeps the pk by value, because the list it comes from is gone once Listar
        // returns. A click therefore acts on the button's own row, whether or not that row is
        // selected.
        const int pkLinha = l.pk;
        connect(baixar, &QPushButton::clicked, this, [this, baixar, pkLinha] { BaixarXml(pkLinha, baixar); });
        m_grade->setCellWidget(r, kColunaDownload, baixar);
        if (l.pk == pk) atual = r;
    }
    // If the document chosen before was in row 2 and is now in row 0, row 0 is selected; if it
    // left the period, the first row is taken. With an empty list nothing is selected and
    // LinhaAtual blanks the fields.
    if (m_grade->rowCount() > 0) m_grade->setCurrentCell(atual >= 0 ? atual : 0, 0);
    LinhaAtual();
}

// Gives 0 when no row is current or its first cell is missing, and Transmitir takes 0 as nothing
// chosen.
int TFrmManifestacaoCTe::PkAtual() const
{
    const int r = m_grade ? m_grade->currentRow() : -1;
    return r >= 0 && m_grade->item(r, 0) ? m_grade->item(r, 0)->data(Qt::UserRole).toInt() : 0;
}

// Copies the current row into the read-only fields above the grid. Without a current row each text
// comes out empty, so the fields never keep the data of a row no longer listed.
void TFrmManifestacaoCTe::LinhaAtual()
{
    const int r = m_grade->currentRow();
    const auto texto = [&](int c) { return r >= 0 && m_grade->item(r, c) ? m_grade->item(r, c)->text() : QString(); };
    m_chave->setText(r >= 0 && m_grade->item(r, 0) ? m_grade->item(r, 0)->data(Qt::UserRole + 1).toString() : QString());
    m_numero->setText(texto(1));
    m_emitente->setText(texto(4));
    m_emissao->setText(texto(0));
    if (r >= 0) m_escolha->setFocus();
}

// The button is disabled and relabelled while the query runs. Neither catch returns, so a reported
// failure still restores the button and lists again.
void TFrmManifestacaoCTe::Consultar()
{
    m_consultar->setEnabled(false);
    m_consultar->setText(QStringLiteral("Consultando..."));
    try {
        const auto r = m_trabalhador.Executar<ResultadoConsultaCTe>([](GerenciaTransporte& m) {
            const EmitenteTransporte& e = m.Emitente();
            // The cast is unchecked: the worker given to this window must be running a
            // GerenciaCTe. The work uses that object's own connection, m.Banco(), and not m_db,
            // which serves the reads made by the window itself.
            return ConsultarCTe(m.Banco(), static_cast<GerenciaCTe&>(m).Componente(), UFtoCUF(e.uf), e.cnpj, QDate::currentDate(),
                                QDateTime::currentDateTime());
        });
        // The worker may come back without a result, and then no message is shown.
        if (r) funcoes::Aviso(r->mensagem);
    } catch (const EManifestacaoCTe& e) {
        // A refusal of the manifestation rules is shown as an alert in its own words; other
        // exceptions are shown as errors, after MensagemErroUsuario has turned them into text.
        funcoes::Alerta(e.Mensagem());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    m_consultar->setText(QStringLiteral("Consultar"));
    m_consultar->setEnabled(true);
    Listar();
}

// A cancelled question, a missing result or an error leaves the grid as it was; the list is read
// again only once the import has returned a key.
void TFrmManifestacaoCTe::ImportarXml()
{
    const QString arquivo = pedirArquivo ? pedirArquivo() : QString();
    if (arquivo.isEmpty()) return;
    try {
        const auto chave = m_trabalhador.Executar<QString>([arquivo](GerenciaTransporte& m) {
            return ImportarXmlCTe(m.Banco(), static_cast<GerenciaCTe&>(m).Componente(), arquivo, m.Emitente().cnpj, QDate::currentDate());
        });
        if (!chave) return;
    } catch (const EManifestacaoCTe& e) {
        funcoes::Alerta(e.Mensagem());
        return;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    Listar();
}

void TFrmManifestacaoCTe::Transmitir()
{
    const auto escolha = static_cast<EscolhaCTe>(m_escolha->currentIndex());
    const int pk = PkAtual();
    // Both a choice and a row are needed, and one message covers either lack. Nothing has been
    // disabled yet, so returning here leaves nothing to restore.
    if (escolha == EscolhaCTe::Nenhuma || pk == 0) {
        funcoes::Alerta(kSelecioneOpcaoCTe);
        m_escolha->setFocus();
        return;
    }
    // Taken whatever the choice, even while the box is hidden; whether it is acceptable is decided
    // in the call below, which answers with an exception.
    const QString justificativa = m_justificativa->toPlainText();
    m_transmitir->setEnabled(false);
    m_transmitir->setText(QStringLiteral("Transmitindo..."));
    try {
        // Capturing by copy gives the worker the pk, the choice and the text as they stood at the
        // click, with no widget read from inside the lambda.
        const auto linhas = m_trabalhador.Executar<QStringList>([=](GerenciaTransporte& m) {
            return TransmitirManifestacaoCTe(m.Banco(), static_cast<GerenciaCTe&>(m).Componente(), pk, m.Emitente().cnpj, escolha,
                                             justificativa, QDateTime::currentDateTime());
        });
        if (linhas) {
            // The test is on whole lines: "cStat: 135" counts, but a longer line that merely
            // contains it does not. The returned lines are shown in either case, so a success
            // gives two messages, one after the other.
            if (linhas->contains(QStringLiteral("cStat: 135")) || linhas->contains(QStringLiteral("cStat: 136")))
                funcoes::Aviso(QStringLiteral("Manifestação Efetuada Com Sucesso!"));
            funcoes::Aviso(linhas->join(QLatin1Char('\n')));
        }
    } catch (const EManifestacaoCTe& e) {
        funcoes::Alerta(e.Mensagem());
        if (e.Mensagem() == kJustificativaManifestacaoCTe) m_justificativa->setFocus();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    m_transmitir->setText(QStringLiteral("Transmitir"));
    m_transmitir->setEnabled(true);
    Listar();
}

// The key is looked up first, so a row refused for download is reported before any folder is asked
// for and before the button is disabled.
void TFrmManifestacaoCTe::BaixarXml(int pk, QPushButton* botao)
{
    QString chave;
    try {
        chave = ChaveParaDownloadCTe(m_db, pk);
    } catch (const EManifestacaoCTe& e) {
        funcoes::Alerta(e.Mensagem());
        return;
    }
    if (botao) botao->setEnabled(false);
    const QString pasta = pedirPasta ? pedirPasta() : QString();
    // With no folder chosen the download is skipped, but the flow still reaches the end, where the
    // button is enabled again.
    if (!pasta.isEmpty()) {
        try {
            // The bool only gives Executar a value to return; the outcome is not looked at, and a
            // failure arrives as an exception.
            m_trabalhador.Executar<bool>([=](GerenciaTransporte& m) {
                const EmitenteTransporte& e = m.Emitente();
                BaixarXmlCTe(static_cast<GerenciaCTe&>(m).Componente(), UFtoCUF(e.uf), e.cnpj, chave, pasta);
                return true;
            });
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    }
    if (botao) botao->setEnabled(true);
}

}  // namespace transportdesk
