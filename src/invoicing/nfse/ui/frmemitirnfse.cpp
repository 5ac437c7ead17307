#include "invoicing/nfse/ui/frmemitirnfse.h"

#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/paginas_parametros.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nfse {

namespace {

using parametros::Ligacao;
using parametros::Pagina;
using C = parametros::Controle;
using K = parametros::Codificacao;

using namespace parametros::declaracao;

const QString kNota = QStringLiteral("notaservico");

const std::vector<Pagina>& paginasNota()
{
    static const char* t = "NOTASERVICO";
    static const std::vector<Pagina> p{
        {"Identificação do RPS", "", t,
         {
             TX("numero", "Número do RPS"),
             TX("emissao", "Data Emissão"),
             TX("serie", "Série"),
             IT("tipo", "Tipo", "0 - RPS|1 - NF CONJUGADA|2 - CUPOM"),
             IT("natureza_operacao", "Natureza da Operação",
                 "Tributação No Múnicipio|Tributação Fora Múnicipio|Isento|Imune|Suspensa por Decisão Judicial|"
                 "Suspensa por Procedimento Administrativo "),
             IT("regime_especial_tributacao", "Regime Especial deTributação",
                 "0 - Nenhum|1 - Micro empresa Municipal|2 - Estimativa|3 - SociedadeProfissionais,|4 - Cooperativa,|"
                 "5 - Micro empresario Individual|6 - Micro empresario Empresa PP"),
             ES("status_rps", "Status", "Normal=0|Cancelada=1"),
             {"codigo_estado_servico", "Local Da Prestação: Estado ", C::Lista, K::Direto},
             {"codigo_cidade_servico", "Local Da Prestação: Cidade ", C::Lista, K::Direto},
         }},
        {"Identificação do Cliente", "", t,
         {
             {"codigo_cliente", "Código", C::Codigo, K::Direto, "clientes"},
             MA("nome_cliente", "Nome", 100),
         }},
        {"Identificação dos Serviços", "", t,
         {
             MA("codigo_servico_municipio", "Código Seriviço Mun.", 8),
             VL("pis", "PIS"),
             VL("cofins", "COFINS"),
             VL("ir", "IR"),
         }},
        {"Valores", "", t,
         {
             VL("valor_total_servicos", "Valor Total dos Serviços"),
             VL("valor_deducoes", "Valor das Deduções"),
             VL("valor_outras_retencoes", "Outras Retencoes"),
             VL("valor_desconto_condicionado", "Desconto Condicionado"),
             VL("valor_desconto_incondicionado", "Desconto Incondicionado"),
             VL("valor_base_calculo", "Base de Cálculo"),
             VL("aliquota_iss", "Alíquota do ISS (%)"),
             VL("valor_iss", "Valor do ISS"),
             ES("iss_retido", "ISS Retido?", "Sim=S|Não=N"),
             VL("valor_iss_retido", "Valor do ISS Retido"),
             VL("valor_total_nfse", "Valor Liquido da NFSe"),
             VL("valor_inss", "Impostos Federais: Valor do INSS"),
             VL("valor_ir", "Impostos Federais: Valor do IR"),
             VL("valor_cofins", "Impostos Federais: Valor do Cofins"),
             VL("valor_csll", "Impostos Federais: Valor do CSLL"),
             VL("valor_pis", "Impostos Federais: Valor do PIS"),
             {"reter_impostos_federais", "Reter Impostos Federais", C::Marca, K::Booleano},
             MA("discriminacao_deducao", "Discriminação Deduções", 80),
         }},
        {"Observação", "", t,
         {
             MA("obs1", "Observação 1", 45), MA("obs2", "Observação 2", 45), MA("obs3", "Observação 3", 45),
             MA("obs4", "Observação 4", 45), MA("obs5", "Observação 5", 45), MA("obs6", "Observação 6", 45),
             MA("obs7", "Observação 7", 45), MA("obs8", "Observação 8", 45),
         }},
    };
    return p;
}

// Shown, never typed.
bool calculado(const QString& c)
{
    return c == QLatin1String("numero") || c == QLatin1String("serie") || c == QLatin1String("valor_total_servicos") ||
           c == QLatin1String("valor_base_calculo") || c == QLatin1String("valor_iss") ||
           c == QLatin1String("valor_iss_retido") || c == QLatin1String("valor_total_nfse");
}

QString dinheiroTexto(Currency v) { return v.toStringBR(2, true); }

}  // namespace

TLigacoesNotaServico::TLigacoesNotaServico(TEditorNotaServico& editor) : editor_(editor) {}

QSqlDatabase TLigacoesNotaServico::Banco() const { return editor_.Banco(); }

const std::vector<Pagina>& TLigacoesNotaServico::Paginas() const { return paginasNota(); }

QVariant TLigacoesNotaServico::Valor(const QString&, const Ligacao& l) const
{
    const QString c = l.Coluna();
    const QVariant v = editor_.Valor(c);
    if (c == QLatin1String("emissao")) return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    if (c == QLatin1String("codigo_estado_servico") || c == QLatin1String("codigo_cidade_servico")) {
        if (v.toString().trimmed().isEmpty()) return QString();
        const bool estado = c == QLatin1String("codigo_estado_servico");
        return estado ? SiglaEstadoServico(editor_.Banco(), v.toString().trimmed())
                      : NomeCidadeServico(editor_.Banco(), v.toString().trimmed());
    }
    return parametros::ValorMostrado(l, v);
}

QString TLigacoesNotaServico::Definir(const QString&, const Ligacao& l, const QVariant& valor)
{
    const QString c = l.Coluna();
    if (c == QLatin1String("emissao")) {
        const QDate d = QDate::fromString(valor.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) return QStringLiteral("Data de emissão inválida (dd/mm/aaaa), verifique!");
        editor_.Definir(c, d);
        return {};
    }
    if (c == QLatin1String("codigo_estado_servico")) {
        const QVariant codigo = CodigoEstadoServico(editor_.Banco(), valor.toString());
        editor_.Definir(c, codigo.isValid() ? QVariant(codigo.toString()) : QVariant());
        return {};
    }
    if (c == QLatin1String("codigo_cidade_servico")) {
        const QVariant estado = editor_.Valor(QStringLiteral("codigo_estado_servico"));
        const QVariant codigo = CodigoCidadeServico(editor_.Banco(), valor.toString(), estado.toString());
        editor_.Definir(c, codigo.isValid() ? codigo : QVariant());
        return {};
    }
    if (c == QLatin1String("codigo_cliente")) {
        const QString codigo = valor.toString().trimmed();
        if (!codigo.isEmpty() && !ClienteExiste(editor_.Banco(), codigo.toLongLong()))
            return QStringLiteral("Código não encontrado!");
        editor_.Definir(c, codigo.isEmpty() ? QVariant() : QVariant(codigo.toLongLong()));
        if (aoMudarCliente) aoMudarCliente();
        return {};
    }
    editor_.Definir(c, parametros::ValorGravado(l, valor, QMetaType::QString));
    return {};
}

bool TLigacoesNotaServico::Habilitado(const QString&, const QString& coluna) const
{
    return editor_.Editando() && !calculado(coluna.toLower());
}

QStringList TLigacoesNotaServico::Itens(const Ligacao& l) const
{
    const QString c = l.Coluna();
    QStringList r;
    if (c == QLatin1String("codigo_estado_servico") || c == QLatin1String("codigo_cidade_servico")) {
        if (c == QLatin1String("codigo_estado_servico"))
            r = SiglasEstados(editor_.Banco());
        else
            r = CidadesDoEstado(editor_.Banco(), editor_.Valor(QStringLiteral("codigo_estado_servico")).toString());
        return r;
    }
    return l.Itens();
}

TFrmEmitirNFSE::TFrmEmitirNFSE(QSqlDatabase db, EmitenteNFSe emitente, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(db, std::move(emitente)), ligacoes_(editor_)
{
    setObjectName(QStringLiteral("FrmEmitirNFSE"));
    setWindowTitle(QStringLiteral("Emissão de NFSE"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 640);
    pedirServico = [this] {
        bool ok = false;
        const QString c = QInputDialog::getText(this, QStringLiteral("Incluir Serviço"), QStringLiteral("Código do serviço:"),
                                                QLineEdit::Normal, QString(), &ok);
        return ok ? c : QString();
    };
    ligacoes_.aoMudarCliente = [this] { mostrarTomador(); };
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new parametros::PaginasParametros(ligacoes_, this);
    paginas_->avisar = [](const QString& m) { UFuncoesMensagens::Alerta(m); };
    raiz->addWidget(paginas_, 1);

    // The taker's data, shown.
    QFormLayout* cliente = paginas_->Formulario(QStringLiteral("Identificação do Cliente"));
    for (const char* legenda : {"CPF/CNPJ", "Inscrição Municipal", "Endereço", "Número", "Bairro", "Estado", "Cidade", "CEP",
                                "Telefone", "Email"}) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromUtf8(legenda));
        tomador_.push_back(l);
        cliente->addRow(QString::fromUtf8(legenda), l);
    }

    // The lines.
    QFormLayout* servicos = paginas_->Formulario(QStringLiteral("Identificação dos Serviços"));
    auto* barra = new QHBoxLayout;
    incluirServico = new QPushButton(QStringLiteral("[F2] - Incluir"));
    excluirServico = new QPushButton(QStringLiteral("[F3] - Excluir"));
    barra->addWidget(incluirServico);
    barra->addWidget(excluirServico);
    barra->addStretch();
    servicos->insertRow(0, barra);
    grade_ = new QTableWidget(0, 5);
    grade_->setObjectName(QStringLiteral("QueServicos"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição do Serviço"), QStringLiteral("Valor Un."),
                                       QStringLiteral("QTD."), QStringLiteral("Valor Total")});
    grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade_->setMinimumHeight(220);
    servicos->insertRow(1, QStringLiteral("Discriminação dos Serviços Prestados"), grade_);
    connect(incluirServico, &QPushButton::clicked, this, [this] {
        const QString c = pedirServico ? pedirServico() : QString();
        if (!c.trimmed().isEmpty()) IncluirServico(c);
    });
    connect(excluirServico, &QPushButton::clicked, this, [this] { ExcluirServico(); });
    connect(grade_, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        if (carregando_ || (coluna != 2 && coluna != 3)) return;
        const QString texto = grade_->item(linha, coluna)->text().trimmed();
        bool ok = false;
        const Currency v = Currency::fromString(texto, &ok);
        if (coluna == 2 && !texto.isEmpty() && ok) editor_.AlterarLinha(linha, v, editor_.Linhas().at(std::size_t(linha)).qtd);
        if (coluna == 3) editor_.AlterarLinha(linha, std::nullopt, texto.isEmpty() || !ok ? std::optional<Currency>() : v);
        // The line's cells shown again in place (the item being changed is not replaced).
        const LinhaServico& l = editor_.Linhas().at(std::size_t(linha));
        carregando_ = true;
        grade_->item(linha, 2)->setText(dinheiroTexto(l.valor));
        grade_->item(linha, 3)->setText(dinheiroTexto(l.qtd));
        grade_->item(linha, 4)->setText(dinheiroTexto(l.total));
        carregando_ = false;
    });

    auto* botoes = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral("Nova Nota - [F2]"));
    alterar = new QPushButton(QStringLiteral("Alterar - [F3]"));
    salvar = new QPushButton(QStringLiteral("Salvar e Gerar - [F4]"));
    incluir->setObjectName(QStringLiteral("incluir"));
    alterar->setObjectName(QStringLiteral("alterar"));
    salvar->setObjectName(QStringLiteral("salvar"));
    botoes->addWidget(incluir);
    botoes->addWidget(alterar);
    botoes->addWidget(salvar);
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(incluir, &QPushButton::clicked, this, [this] { NovaNota(); });
    connect(alterar, &QPushButton::clicked, this, [this] { AlterarNota(); });
    connect(salvar, &QPushButton::clicked, this, [this] { SalvarNota(); });

    // The city list follows the chosen state; the totals are taken when the amounts are shown.
    if (auto* estado = qobject_cast<QComboBox*>(Campo(QStringLiteral("codigo_estado_servico"))))
        connect(estado, &QComboBox::currentIndexChanged, this, [this] { mostrar(); });
    connect(paginas_, &QTabWidget::currentChanged, this, [this] {
        if (paginas_->currentWidget() == paginas_->Aba(QStringLiteral("Valores")) && editor_.Editando()) {
            editor_.Totalizar();
            paginas_->Atualizar();
        }
        if (paginas_->currentWidget() == paginas_->Aba(QStringLiteral("Identificação do Cliente"))) mostrarTomador();
    });
    habilitar();
}

QWidget* TFrmEmitirNFSE::Campo(const QString& coluna) const { return paginas_->Campo(kNota, coluna); }

void TFrmEmitirNFSE::mostrar()
{
    if (auto* cidade = qobject_cast<QComboBox*>(Campo(QStringLiteral("codigo_cidade_servico")))) {
        const QSignalBlocker b(cidade);
        cidade->clear();
        cidade->addItems(ligacoes_.Itens(paginasNota()[0].campos.back()));
    }
    paginas_->Reexibir();
    mostrarLinhas();
    mostrarTomador();
    habilitar();
}

void TFrmEmitirNFSE::mostrarLinhas()
{
    carregando_ = true;
    grade_->setRowCount(int(editor_.Linhas().size()));
    int i = 0;
    for (const LinhaServico& l : editor_.Linhas()) {
        const QStringList celulas{QString::number(l.codigo), l.nome, dinheiroTexto(l.valor), dinheiroTexto(l.qtd), dinheiroTexto(l.total)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            if (c != 2 && c != 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grade_->setItem(i, c, item);
        }
        ++i;
    }
    carregando_ = false;
}

void TFrmEmitirNFSE::mostrarTomador()
{
    const TomadorNFSe t = editor_.Tomador();
    const QStringList v{t.documento, t.inscricaoMunicipal, t.endereco, t.numero, t.bairro, t.estado, t.cidade, t.cep, t.telefone, t.email};
    for (std::size_t i = 0; i < tomador_.size(); ++i) tomador_[i]->setText(v.value(int(i)));
}

void TFrmEmitirNFSE::habilitar()
{
    const bool e = editor_.Editando();
    salvar->setEnabled(e);
    incluir->setEnabled(!e);
    alterar->setEnabled(!e && editor_.Numero() > 0);
    incluirServico->setEnabled(e);
    excluirServico->setEnabled(e);
    grade_->setEnabled(e);
}

void TFrmEmitirNFSE::NovaNota()
{
    try {
        editor_.Nova();
    } catch (const std::exception& e) {
        UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
        return;
    }
    mostrar();
    paginas_->setCurrentIndex(0);
}

void TFrmEmitirNFSE::AlterarNota()
{
    if (editor_.Numero() <= 0) return;
    if (const QString recusa = editor_.Alterar(); !recusa.isEmpty()) UFuncoesMensagens::Alerta(recusa);
    mostrar();
}

void TFrmEmitirNFSE::AbrirNota(int numero)
{
    editor_.Abrir(numero);
    mostrar();
}

void TFrmEmitirNFSE::IncluirServico(const QString& codigo)
{
    if (!editor_.Editando()) return;
    const QString recusa = editor_.IncluirServico(codigo);
    if (!recusa.isEmpty()) UFuncoesMensagens::Alerta(recusa);
    paginas_->Atualizar();
    mostrarLinhas();
    // The price of the new line is typed next.
    if (recusa.isEmpty()) grade_->setCurrentCell(grade_->rowCount() - 1, 2);
}

void TFrmEmitirNFSE::ExcluirServico()
{
    const int linha = grade_->currentRow();
    if (!editor_.Editando() || linha < 0 || linha >= int(editor_.Linhas().size())) return;
    if (!UFuncoesMensagens::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    editor_.ExcluirLinha(linha);
    mostrarLinhas();
}

void TFrmEmitirNFSE::SalvarNota()
{
    if (!editor_.Editando()) return;
    paginas_->setCurrentIndex(0);
    paginas_->Recolher();
    editor_.Totalizar();
    const TEditorNotaServico::Resultado r = editor_.Salvar();
    if (r.recusa) {
        UFuncoesMensagens::Alerta(r.mensagem);
        for (int i = 0; i < paginas_->count(); ++i)
            if (paginas_->tabText(i) == r.recusa->pagina) paginas_->setCurrentIndex(i);
        if (QWidget* w = Campo(r.recusa->foco)) w->setFocus();
        paginas_->Atualizar();
        return;
    }
    if (!r.mensagem.isEmpty()) {
        if (r.sucesso) UFuncoesMensagens::Aviso(r.mensagem, QStringLiteral("Sucesso!"));
        else UFuncoesMensagens::Erro(r.mensagem);
    }
    mostrar();
}

void TFrmEmitirNFSE::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F2:
        if (editor_.Editando()) incluirServico->click();
        else incluir->click();
        return;
    case Qt::Key_F3:
        if (editor_.Editando()) excluirServico->click();
        else alterar->click();
        return;
    case Qt::Key_F4: salvar->click(); return;
    default: QWidget::keyPressEvent(e);
    }
}

void TFrmEmitirNFSE::closeEvent(QCloseEvent* e)
{
    if (editor_.Editando()) {
        if (!UFuncoesMensagens::Pergunta(QStringLiteral("Existe uma nota em Andamento\r\nDeseja Teriminar mais tarde?"))) {
            e->ignore();
            return;
        }
        try {
            paginas_->Recolher();
            editor_.Gravar();
        } catch (const std::exception& x) {
            // An invoice sent meanwhile keeps what was sent: nothing of this entry is left to keep.
            const QString recusa = RecusaDeAlteracao(editor_.Banco(), editor_.Numero());
            UFuncoesMensagens::Erro(recusa.isEmpty() ? QString::fromUtf8(x.what()) : recusa);
            if (recusa.isEmpty()) {
                e->ignore();
                return;
            }
        }
    }
    if (aoFechar) aoFechar();
    QWidget::closeEvent(e);
}

}  // namespace nfse
