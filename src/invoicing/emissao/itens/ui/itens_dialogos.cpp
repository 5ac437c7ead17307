#include "invoicing/emissao/itens/ui/itens_dialogos.h"

#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nfeitens {

namespace {

void enterAvancaDialogo(QDialog* d, QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit*>(d->focusWidget())) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &tab);
    }
}

bool teclaEnterDialogo(QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

std::pair<QPushButton*, QPushButton*> botoesDialogo(QDialog* d, QBoxLayout* raiz)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), d);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), d);
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    linha->addWidget(confirmar);
    linha->addWidget(cancelar);
    raiz->addLayout(linha);
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    return {confirmar, cancelar};
}

}  // namespace

DialogoItemNFe::DialogoItemNFe(const ItemNota& item, const QString& titulo, QWidget* parent) : QDialog(parent), m_item(item)
{
    setWindowTitle(titulo);
}

void DialogoItemNFe::montarBotoes()
{
    auto [confirmar, cancelar] = botoesDialogo(this, static_cast<QBoxLayout*>(layout()));
    m_confirmar = confirmar;
    m_cancelar = cancelar;
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        ItemNota copia = m_item;
        const QString erro = lerEditores(copia);
        if (!erro.isEmpty()) {
            UFuncoesMensagens::Alerta(erro);
            return;
        }
        m_item = copia;
        m_alterou = true;
        accept();
    });
}

void DialogoItemNFe::keyPressEvent(QKeyEvent* e)
{
    if (teclaEnterDialogo(e)) {
        enterAvancaDialogo(this, e);
        return;
    }
    QDialog::keyPressEvent(e);
}

TFrmInserirNPednaNFe::TFrmInserirNPednaNFe(const ItemNota& item, QWidget* parent)
    : DialogoItemNFe(item, QStringLiteral("Informações sobre o Pedido"), parent)
{
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_pedido = new QLineEdit(item.numeroPedido, this);
    m_pedido->setMaxLength(15);
    m_itemPedido = new QLineEdit(item.numeroItemPedido > 0 ? QString::number(item.numeroItemPedido) : QString(), this);
    m_itemPedido->setValidator(new QIntValidator(0, 999999, m_itemPedido));
    f->addRow(QStringLiteral("Número do Pedido"), m_pedido);
    f->addRow(QStringLiteral("Número do Item no Pedido"), m_itemPedido);
    raiz->addLayout(f);
    montarBotoes();
}

QString TFrmInserirNPednaNFe::lerEditores(ItemNota& item)
{
    item.numeroPedido = m_pedido->text().trimmed();
    item.numeroItemPedido = m_itemPedido->text().trimmed().toLongLong();
    const QString erro = ConfereDadosPedido(item);
    if (!erro.isEmpty()) m_itemPedido->setFocus();
    return erro;
}

TFrmNfeArmas::TFrmNfeArmas(const ItemNota& item, QWidget* parent)
    : DialogoItemNFe(item, QStringLiteral("Dados para Saída de Armas"), parent)
{
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_serial = new QLineEdit(item.armaNumeroSerial, this);
    m_serial->setMaxLength(20);
    m_tipo = new QComboBox(this);
    m_tipo->addItem(QStringLiteral("0 - Uso permitido"), 0);
    m_tipo->addItem(QStringLiteral("1 - Uso restrito"), 1);
    m_tipo->setCurrentIndex(item.armasPermitidoRestrito == 1 ? 1 : 0);
    m_cano = new QLineEdit(item.armaCano, this);
    m_cano->setMaxLength(20);
    m_descricao = new QPlainTextEdit(item.armaDescricao, this);
    auto* exemplo = new QLabel(QString::fromUtf8(kExemploArma), this);
    exemplo->setWordWrap(true);
    f->addRow(QStringLiteral("Número de Série"), m_serial);
    f->addRow(QStringLiteral("Tipo de Arma de Fogo"), m_tipo);
    f->addRow(QStringLiteral("Cano"), m_cano);
    f->addRow(QStringLiteral("Descrição"), m_descricao);
    f->addRow(exemplo);
    raiz->addLayout(f);
    montarBotoes();
}

QString TFrmNfeArmas::lerEditores(ItemNota& item)
{
    item.armaNumeroSerial = m_serial->text().trimmed();
    item.armasPermitidoRestrito = m_tipo->currentData().toInt();
    item.armaCano = m_cano->text();
    item.armaDescricao = m_descricao->toPlainText().left(500);
    const QString erro = ConfereDadosArma(item);
    if (!erro.isEmpty()) m_serial->setFocus();
    return erro;
}

TFrmNfeDadosImportacao::TFrmNfeDadosImportacao(QSqlDatabase db, const NotaItens& nota, qint64 codigoProduto, QWidget* parent)
    : QDialog(parent), m_db(db), m_dados(LerDadosImportacao(db, nota, codigoProduto))
{
    setWindowTitle(QStringLiteral("Dados de Importação"));
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_di = new QLineEdit(m_dados.numeroDi, this);
    m_di->setMaxLength(150);
    m_data = new QDateEdit(m_dados.data.isValid() ? m_dados.data : QDate::currentDate(), this);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_exportador = new QLineEdit(m_dados.codigoExportador ? QString::number(m_dados.codigoExportador) : QString(), this);
    m_exportador->setValidator(new QIntValidator(0, 2147483647, m_exportador));
    m_uf = new QComboBox(this);
    m_estado = new QComboBox(this);
    m_cidade = new QComboBox(this);
    m_uf->addItem(QString(), QString());
    m_estado->addItem(QString(), QString());
    for (const auto& [sigla, nome] : EstadosCidades(db)) {
        m_uf->addItem(sigla, sigla);
        m_estado->addItem(nome, sigla);
    }
    m_dataDesembaraco = new QDateEdit(m_dados.dataDesembaraco.isValid() ? m_dados.dataDesembaraco : QDate::currentDate(), this);
    m_dataDesembaraco->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_via = new QComboBox(this);
    m_via->addItem(QString(), 0);
    for (const auto& [c, t] : ViasTransporte()) m_via->addItem(t, c);
    m_via->setCurrentIndex(std::max(0, m_via->findData(m_dados.tpViaTransp)));
    m_afrmm = new funcoes::EditorValor(QStringLiteral("vafrmm"), this);
    m_afrmm->DefinirRotulo(QStringLiteral("Valor AFRMM"));
    m_afrmm->DefinirValor(m_dados.vAfrmm);
    m_intermedio = new QComboBox(this);
    m_intermedio->addItem(QString(), 0);
    for (const auto& [c, t] : FormasIntermedio()) m_intermedio->addItem(t, c);
    m_intermedio->setCurrentIndex(std::max(0, m_intermedio->findData(m_dados.tpIntermedio)));
    m_cnpj = new QLineEdit(m_dados.cnpjAdquirente, this);
    m_cnpj->setMaxLength(14);
    m_ufAdquirente = new QLineEdit(m_dados.ufAdquirente, this);
    m_ufAdquirente->setMaxLength(2);
    m_fabricante = new QLineEdit(m_dados.codigoFabricante, this);
    m_fabricante->setMaxLength(60);
    f->addRow(QStringLiteral("Nº DI/DSI/DA"), m_di);
    f->addRow(QStringLiteral("Data Registro"), m_data);
    f->addRow(QStringLiteral("Cód. Exportador"), m_exportador);
    f->addRow(QStringLiteral("UF"), m_uf);
    f->addRow(QStringLiteral("Estado"), m_estado);
    f->addRow(QStringLiteral("Cidade"), m_cidade);
    f->addRow(QStringLiteral("Data desembaraço aduaneiro"), m_dataDesembaraco);
    f->addRow(QStringLiteral("Via de Transporte"), m_via);
    f->addRow(QStringLiteral("Valor AFRMM"), m_afrmm);
    f->addRow(QStringLiteral("Forma de Importação"), m_intermedio);
    f->addRow(QStringLiteral("CNPJ do Adquirente"), m_cnpj);
    f->addRow(QStringLiteral("UF do Adquirente"), m_ufAdquirente);
    f->addRow(QStringLiteral("Cód. Fabricante"), m_fabricante);
    raiz->addLayout(f);
    auto [confirmar, cancelar] = botoesDialogo(this, raiz);
    m_confirmar = confirmar;
    m_cancelar = cancelar;
    connect(m_confirmar, &QPushButton::clicked, this, &TFrmNfeDadosImportacao::confirmar);
    connect(m_uf, &QComboBox::activated, this, [this](int i) {
        m_estado->setCurrentIndex(m_estado->findData(m_uf->itemData(i)));
        estadoEscolhido(m_estado->currentIndex());
    });
    connect(m_estado, &QComboBox::activated, this, &TFrmNfeDadosImportacao::estadoEscolhido);
    m_cidade->setEnabled(false);
    if (!m_dados.uf.isEmpty()) {
        m_uf->setCurrentIndex(std::max(0, m_uf->findData(m_dados.uf)));
        m_estado->setCurrentIndex(std::max(0, m_estado->findData(m_dados.uf)));
        estadoEscolhido(m_estado->currentIndex());
        m_cidade->setCurrentIndex(std::max(0, m_cidade->findText(m_dados.nomeCidade)));
    }
}

void TFrmNfeDadosImportacao::estadoEscolhido(int indice)
{
    const QString uf = m_estado->itemData(indice).toString();
    m_uf->setCurrentIndex(std::max(0, m_uf->findData(uf)));
    m_cidade->clear();
    if (!uf.isEmpty()) m_cidade->addItems(CidadesDoEstado(m_db, uf));
    m_cidade->setEnabled(!uf.isEmpty());
}

void TFrmNfeDadosImportacao::confirmar()
{
    if (!m_afrmm->Valido()) {
        UFuncoesMensagens::Alerta(m_afrmm->MensagemInvalido());
        return;
    }
    DadosImportacao d = m_dados;
    d.numeroDi = m_di->text().trimmed();
    d.data = m_data->date();
    d.codigoExportador = m_exportador->text().toLongLong();
    d.uf = m_estado->currentData().toString();
    d.nomeEstado = d.uf.isEmpty() ? QString() : m_estado->currentText();
    d.nomeCidade = m_cidade->isEnabled() ? m_cidade->currentText() : QString();
    d.dataDesembaraco = m_dataDesembaraco->date();
    d.tpViaTransp = m_via->currentData().toInt();
    d.vAfrmm = m_afrmm->Valor();
    d.tpIntermedio = m_intermedio->currentData().toInt();
    d.cnpjAdquirente = m_cnpj->text().trimmed();
    d.ufAdquirente = m_ufAdquirente->text().trimmed().toUpper();
    d.codigoFabricante = m_fabricante->text().trimmed();
    const QString erro = ConfereDadosImportacao(d);
    if (!erro.isEmpty()) {
        UFuncoesMensagens::Alerta(erro);
        return;
    }
    GravarDadosImportacao(m_db, d);
    m_dados = d;
    m_dados.existe = true;
    accept();
}

void TFrmNfeDadosImportacao::keyPressEvent(QKeyEvent* e)
{
    if (teclaEnterDialogo(e)) {
        enterAvancaDialogo(this, e);
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace nfeitens
