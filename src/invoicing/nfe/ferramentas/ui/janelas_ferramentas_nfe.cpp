/*
 * Builds the tool windows and connects their buttons to the rules that do the work. Each window
 * reads its fields, checks that the text can be converted, calls the rule and shows the resulting
 * message or the exception's text. The status query is the one handed to a worker thread; the
 * database work runs directly in the window's thread. Two look-ups, the file dialog and the
 * profile search, are held in replaceable std::function members that the constructors fill.
 */
#include "invoicing/nfe/ferramentas/ui/janelas_ferramentas_nfe.h"

#include "invoicing/nfe/ferramentas/numeracao_nfe.h"
#include "invoicing/nfe/ferramentas/regras_perfil_nfe.h"
#include "invoicing/nfe/ferramentas/segundo_plano_nfe.h"
#include "invoicing/emissao/itens/pesquisas_itens.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace nfeferramentas {

// Confirming does not close the window by itself; the handler passed in decides that, so a refused
// value can leave the window open for correction.
void JanelaFerramentaNFe::BotoesConfirmar(QBoxLayout* layout, std::function<void()> confirmar)
{
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    connect(ok, &QPushButton::clicked, this, std::move(confirmar));
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
}

// Receives the keys the focused child leaves unhandled. A line edit passes Enter on after its own
// handling, which is how Enter walks through the fields.
void JanelaFerramentaNFe::keyPressEvent(QKeyEvent* e)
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

// ---- service status ---------------------------------------------------------------------------

TFrmStatusServico::TFrmStatusServico(const QString& titulo, std::function<QString()> consulta, QWidget* parent)
    : JanelaFerramentaNFe(parent), m_consulta(std::move(consulta))
{
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Status Do Serviço:"), this));
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    l->addWidget(m_status);
    m_botao = new QPushButton(QStringLiteral("Clique Aqui para Verificar o Serviço"), this);
    connect(m_botao, &QPushButton::clicked, this, [this] { Verificar(); });
    l->addWidget(m_botao);
}

void TFrmStatusServico::Verificar()
{
    // The event loop keeps running during the query, so an enabled button could start a second one
    // inside the first.
    m_botao->setEnabled(false);
    m_botao->setText(QStringLiteral("Consultando..."));
    QString texto;
    try {
        // The worker only fills texto and touches no widget. EmSegundoPlano returns after joining
        // the thread, so texto is complete when the label reads it. If the query raises, the label
        // keeps its previous text.
        EmSegundoPlano([&] { texto = m_consulta ? m_consulta() : QString(); });
        m_status->setText(texto);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    m_botao->setText(QStringLiteral("Clique Aqui para verificar o Serviço"));
    m_botao->setEnabled(true);
}

// ---- duplicate fix ----------------------------------------------------------------------------

TFrmAjustaDuplicidadeNFe::TFrmAjustaDuplicidadeNFe(AjusteDuplicidadeNFe& ajuste, QWidget* parent)
    : JanelaFerramentaNFe(parent), m_ajuste(ajuste)
{
    setWindowTitle(QStringLiteral("Ajustar Duplicidade de NFe"));
    // Gives an empty string when the dialog is cancelled, which the browse button takes as no
    // choice and leaves the typed path alone.
    escolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("XML (*.xml);;Todos (*)"));
    };
    auto* l = new QVBoxLayout(this);
    auto* explicacao = new QLabel(QStringLiteral(
        "O erro de Duplicidade de NFe ocorre quando uma nota é emitida, a Sefaz recebe a nota, mas o sistema não conseguue "
        "obter o retorno da transmissão, caso isso ocorra, é necessario encontrar a chave da NFe correta que foi transmitida "
        "com a numeração em questão e atualizar os dados da nota no sistema, o ideal após a correção seria cancelar a NFe e "
        "transmiti-la novamente, mas se efetuar a conferencia e todos os dados estiverem de acordo pode mante-la normalmente "
        "no sistema e continuar emitindo as notas, caso o problema persista repetidamente, será necessario uma analise "
        "técnica mais detalhada"), this);
    explicacao->setWordWrap(true);
    // read in a few long lines: wrapped in a narrow window the paragraph alone would push the
    // window past the area of the main window
    explicacao->setMinimumWidth(640);
    l->addWidget(explicacao);
    l->addWidget(new QLabel(QStringLiteral("Informe o XML da Nota fiscal correta que apresnetou o problema"), this));
    auto* form = new QFormLayout;
    m_loja = new QComboBox(this);
    // The store number is kept as item data as well as text; Atualizar reads the data, not the
    // caption.
    for (int loja : m_ajuste.Lojas())
        m_loja->addItem(QString::number(loja), loja);
    form->addRow(QStringLiteral("Loja"), m_loja);
    auto* linhaArquivo = new QHBoxLayout;
    m_arquivo = new QLineEdit(this);
    auto* procurar = new QToolButton(this);
    procurar->setText(QStringLiteral("..."));
    connect(procurar, &QToolButton::clicked, this, [this] {
        const QString a = escolherArquivo ? escolherArquivo() : QString();
        if (!a.isEmpty())
            m_arquivo->setText(a);
    });
    linhaArquivo->addWidget(m_arquivo);
    linhaArquivo->addWidget(procurar);
    form->addRow(QStringLiteral("Arquivo"), linhaArquivo);
    m_carregar = new QPushButton(QStringLiteral("Carregar Dados"), this);
    connect(m_carregar, &QPushButton::clicked, this, [this] { Carregar(); });
    form->addRow(QString(), m_carregar);
    // Fields made here are read-only, as they mirror what was read from the XML.
    const auto campo = [this, form](const QString& rotulo) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        form->addRow(rotulo, e);
        return e;
    };
    m_numero = campo(QStringLiteral("Número da NFe"));
    // The number stays editable because Atualizar takes it from this field and not from the loaded
    // XML; the rule then checks it against the XML.
    m_numero->setReadOnly(false);
    m_chave = campo(QStringLiteral("Chave de Acesso"));
    m_recibo = campo(QStringLiteral("Recibo NFe"));
    m_cliente = campo(QStringLiteral("Cliente"));
    m_protocolo = campo(QStringLiteral("Protocolo NFe"));
    l->addLayout(form);
    m_texto = new QPlainTextEdit(this);
    m_texto->setReadOnly(true);
    l->addWidget(m_texto);
    auto* atualizar = new QPushButton(QStringLiteral("Atualizar os dados da Nota Selecionada"), this);
    connect(atualizar, &QPushButton::clicked, this, [this] { Atualizar(); });
    l->addWidget(atualizar);
}

void TFrmAjustaDuplicidadeNFe::Carregar()
{
    m_carregar->setEnabled(false);
    m_carregar->setText(QStringLiteral("Importando..."));
    QString recusa;
    // The previous XML is replaced even when the new file is refused, and the fields are cleared
    // below, so Atualizar cannot go on with data from an earlier file.
    m_xml = m_ajuste.Carregar(m_arquivo->text().trimmed(), recusa);
    for (QLineEdit* e : {m_numero, m_chave, m_recibo, m_cliente, m_protocolo})
        e->clear();
    m_texto->clear();
    if (!m_xml) {
        // The kind of message is chosen by the wording of the refusal: this exact text also
        // returns the focus to the path, and one starting with "O arquivo" is shown as a notice.
        // Rewording a refusal in the rule changes which branch runs here.
        if (recusa == QLatin1String("Selecione o arquivo")) {
            funcoes::Alerta(recusa);
            m_arquivo->setFocus();
        } else if (recusa.startsWith(QLatin1String("O arquivo"))) {
            funcoes::Aviso(recusa);
        } else {
            funcoes::Alerta(recusa);
        }
    } else {
        m_chave->setText(m_xml->chave);
        m_numero->setText(m_xml->numero);
        m_protocolo->setText(m_xml->protocolo);
        // The receipt field shows the protocol too, since XmlDuplicidade carries no separate
        // receipt.
        m_recibo->setText(m_xml->protocolo);
        m_cliente->setText(m_xml->cliente);
        m_texto->setPlainText(QString::fromUtf8(m_xml->xml));
    }
    m_carregar->setText(QStringLiteral("Carregar Dados"));
    m_carregar->setEnabled(true);
}

void TFrmAjustaDuplicidadeNFe::Atualizar()
{
    if (!m_xml) {
        funcoes::Alerta(QStringLiteral("Selecione o arquivo"));
        return;
    }
    bool ok = false;
    // Leading zeros are dropped by the conversion: 00000000001234 becomes 1234. Empty or
    // non-numeric text, or a value beyond int, leaves ok false.
    const int numero = m_numero->text().trimmed().toInt(&ok);
    // The index is negative when the list of stores is empty, and then there is no store to
    // update.
    if (!ok || m_loja->currentIndex() < 0) {
        funcoes::Erro(QStringLiteral("Número da NFe inválido."));
        return;
    }
    try {
        // The returned message covers both a recorded note and a refusal, so the optional gravada
        // flag is not requested and the window stays open either way.
        funcoes::Alerta(m_ajuste.Atualizar(m_loja->currentData().toInt(), numero, *m_xml));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

// ---- numbering --------------------------------------------------------------------------------

TFrmAlteraNumNFe::TFrmAlteraNumNFe(QSqlDatabase db, int loja, QWidget* parent)
    : JanelaFerramentaNFe(parent), m_db(std::move(db)), m_loja(loja)
{
    setWindowTitle(QStringLiteral("Alterar Numeração inicial NFe"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Númeração Atual da NFe"), this));
    // This is the next number as it stood when the window opened. Confirming it unchanged is still
    // a request to skip it; AlterarNumeracaoNFe works out the next number again, so notes issued
    // meanwhile are taken into account.
    m_valor = new QLineEdit(QString::number(ProximoNumeroNFe(m_db, m_loja)), this);
    l->addWidget(m_valor);
    l->addWidget(new QLabel(QStringLiteral("Se Alterar esse valor irá alterar a próxima"), this));
    l->addWidget(new QLabel(QStringLiteral("Nota a ser Emitida, com o Valor atual + 1"), this));
    BotoesConfirmar(l, [this] { Confirmar(); });
}

void TFrmAlteraNumNFe::Confirmar()
{
    bool ok = false;
    const int valor = m_valor->text().trimmed().toInt(&ok);
    if (!ok) {
        funcoes::Erro(QStringLiteral("'%1' não é um número inteiro válido.").arg(m_valor->text()));
        return;
    }
    try {
        const NumeracaoAlterada r = AlterarNumeracaoNFe(m_db, m_loja, valor);
        funcoes::Alerta(r.mensagem);
        // A refusal leaves the window open with the typed value, while a change closes it after
        // the message.
        if (r.alterada)
            close();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

// ---- profile rules ----------------------------------------------------------------------------

TFrmRegrasNFe::TFrmRegrasNFe(QSqlDatabase db, QWidget* parent) : JanelaFerramentaNFe(parent), m_db(std::move(db))
{
    setWindowTitle(QStringLiteral("Regras NFe"));
    // Returns the codigo of the chosen row, or nothing when the search ends without one. Being a
    // member, it can be replaced before a look-up is made.
    pesquisarPerfil = [this]() -> std::optional<qint64> {
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("configuracao_cfop");
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("descricao_cfop");
        c.colunas = QStringLiteral("codigo, cfop, descricao_cfop, cst_icms, cst_pis, cst_cofins");
        // A condition that is true for each row, so the search is not narrowed.
        c.filtro = QStringLiteral("1 = 1");
        c.titulo = QStringLiteral("Pesquisa De CFOP ");
        c.descricoes = nfeitens::LegendasPesquisaCfop();
        c.nome = QStringLiteral("FrmRegrasNFeCFOP");
        const auto r = shell::ExecutarPesquisa(m_db, c, this);
        if (!r)
            return std::nullopt;
        return r->value(QStringLiteral("codigo")).toLongLong();
    };
    const nfeitens::RegrasNFe regras = nfeitens::LerRegrasNFe(m_db);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Regras da NFe"), this));
    m_usar = new QCheckBox(QStringLiteral("Utilizar Regras na NFe?"), this);
    m_usar->setChecked(regras.usar);
    l->addWidget(m_usar);
    // Builds one profile field with its search button and registers it in m_campos under nome.
    // Confirmar reads the fields back by that name, so it must be the state code used in
    // porEstado, or possui_ip. A profile of 0 is shown as an empty field.
    const auto campo = [this](const QString& nome, qint64 valor) {
        auto* e = new QLineEdit(valor > 0 ? QString::number(valor) : QString(), this);
        // Lets the window see F6 before the line edit does.
        e->installEventFilter(this);
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, e] { Pesquisar(e); });
        m_campos[nome] = e;
        auto* linha = new QHBoxLayout;
        linha->addWidget(e);
        linha->addWidget(b);
        return linha;
    };
    auto* estados = new QGroupBox(QStringLiteral("Perfil para Clientes que Possuem Inscrição Estadual"), this);
    auto* grade = new QGridLayout(estados);
    int i = 0;
    for (const QString& uf : nfeitens::EstadosRegrasNFe()) {
        const auto it = regras.porEstado.find(uf);
        // Three states fit on a row, each taking a label column and a field column. For i = 4 the
        // row is 1, the label goes in column 2 and the field in column 3.
        grade->addWidget(new QLabel(uf, estados), i / 3, (i % 3) * 2);
        grade->addLayout(campo(uf, it == regras.porEstado.end() ? 0 : it->second), i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    l->addWidget(estados);
    auto* produtor = new QGroupBox(QStringLiteral("Perfil para Clientes que Possuem Inscrição de Produtor"), this);
    auto* lp = new QHBoxLayout(produtor);
    lp->addLayout(campo(QStringLiteral("possui_ip"), regras.possuiIp));
    l->addWidget(produtor);
    BotoesConfirmar(l, [this] { Confirmar(); });
}

// Gives null for a name that was never registered; the match is case-sensitive, so states need
// their upper-case code.
QLineEdit* TFrmRegrasNFe::Campo(const QString& nome) const
{
    const auto it = m_campos.find(nome);
    return it == m_campos.end() ? nullptr : it->second;
}

// A search without a choice leaves the field as it was.
void TFrmRegrasNFe::Pesquisar(QLineEdit* campo)
{
    if (const auto codigo = pesquisarPerfil ? pesquisarPerfil() : std::nullopt)
        campo->setText(QString::number(*codigo));
}

// F6 on a profile field opens the search and is consumed here; other events continue to the base
// class.
bool TFrmRegrasNFe::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F6)
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) {
            Pesquisar(e);
            return true;
        }
    return JanelaFerramentaNFe::eventFilter(alvo, evento);
}

// Gathers all the fields before anything is stored, so one invalid entry stops the whole save and
// nothing is written.
void TFrmRegrasNFe::Confirmar()
{
    nfeitens::RegrasNFe r;
    r.usar = m_usar->isChecked();
    for (const auto& [nome, e] : m_campos) {
        bool ok = false;
        const qint64 v = e->text().trimmed().toLongLong(&ok);
        // Empty text also fails the conversion, but it means no profile and is let through; only
        // non-empty text that is not a number is refused, with the focus put on its field.
        if (!e->text().trimmed().isEmpty() && !ok) {
            funcoes::Erro(QStringLiteral("Perfil inválido: ") + e->text());
            e->setFocus();
            return;
        }
        // The producer profile has its own member and is not a state, so it must not enter
        // porEstado. State fields that are empty or hold zero or less are left out of the map, and
        // GravarRegrasNFe stores those columns as null.
        if (nome == QLatin1String("possui_ip"))
            r.possuiIp = ok ? v : 0;
        else if (ok && v > 0)
            r.porEstado[nome] = v;
    }
    try {
        GravarRegrasNFe(m_db, r);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        // After a failed save the window stays open with what was typed, so it can be confirmed
        // again.
        return;
    }
    close();
}

}  // namespace nfeferramentas
