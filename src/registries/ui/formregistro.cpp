#include "registries/ui/formregistro.h"

#include "registries/cadastros/cadastros.h"
#include "registries/ui/modelo_grade.h"
#include "shell/funcoes_ambiente.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/largura_campo.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace registries {

namespace {

// A field of digits under a mask (a date): a key that writes anything else is refused with a sound
// before the field sees it, since the mask would drop the character yet blank the text selected.
class SoAlgarismos : public QObject {
public:
    SoAlgarismos(QLineEdit* campo, QString separadores) : QObject(campo), separadores_(std::move(separadores))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!platform::EscreveTexto(*k)) return false;
        const QChar c = k->text().at(0);
        if (c.isDigit() || separadores_.contains(c)) return false;
        QApplication::beep();
        return true;
    }

private:
    QString separadores_;
};

// Text typed in capitals.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

const QString kFormatoDataHora = QStringLiteral("dd/MM/yyyy HH:mm");
const QString kMascaraDataHora = QStringLiteral("99/99/9999 99:99;1; ");

QString paraTexto(const QVariant& v, Editor editor)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(kFormatoDataHora);
    if (editor == Editor::Decimal) return v.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    if (editor == Editor::Valor) return Currency::fromString(v.toString()).toStringBR(2, true);
    return v.toString();
}

QVariant deTexto(const QString& t, Editor editor, bool mascarado)
{
    if (mascarado) {
        bool algum = false;
        for (QChar ch : t) algum |= ch.isLetterOrNumber();
        if (!algum) return {};
    }
    const QString s = t.trimmed();
    if (s.isEmpty()) return {};
    if (editor == Editor::Data) {
        const QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (editor == Editor::DataHora) {
        const QDateTime d = QDateTime::fromString(s, kFormatoDataHora);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (editor == Editor::Decimal) {
        // "1.234,56" and "1.234": the points group thousands; a lone point that groups nothing is
        // the decimal point of the numeric keypad ("1.65" is 1,65, not 165)
        static const QRegularExpression milhares(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})+$"));
        if (!s.contains(QLatin1Char(',')) && s.count(QLatin1Char('.')) == 1 && !milhares.match(s).hasMatch()) return s;
        return QString(s).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (editor == Editor::Valor) {
        // as the database shows a money column ("1234.50"), so an amount retyped as it was is no change
        const std::optional<Currency> c = funcoes::LerValorDigitado(s, Currency::kScale);
        if (!c) return {};
        return c->toString(c->roundTo(2) == *c ? 2 : Currency::kScale);
    }
    return t;
}

// The first position of a masked box still blank (its length when none is): where typing can go.
int PrimeiraPosicaoVazia(const QLineEdit& l)
{
    const QString mascara = l.inputMask().section(QLatin1Char(';'), 0, 0);
    const QString b = l.inputMask().section(QLatin1Char(';'), 1);
    const QChar branco = b.isEmpty() ? QLatin1Char(' ') : b.at(0);
    const QString texto = l.displayText();
    static const QString entradas = QStringLiteral("AaNnXx90Dd#HhBb");
    int pos = 0;
    bool literal = false;
    for (const QChar c : mascara) {
        if (!literal && (c == u'>' || c == u'<' || c == u'!' || c == u'[' || c == u']' || c == u'{' || c == u'}')) continue;
        if (!literal && c == u'\\') {
            literal = true;
            continue;
        }
        const bool entrada = !literal && entradas.contains(c);
        literal = false;
        if (entrada && pos < texto.size() && texto.at(pos) == branco) return pos;
        ++pos;
    }
    return int(texto.size());
}

}  // namespace

QString MascaraQt(const QString& mascara)
{
    if (mascara.isEmpty()) return {};
    QString m = mascara.section(QLatin1Char(';'), 0, 0);
    for (QChar& ch : m)
        if (ch == QLatin1Char('9')) ch = QLatin1Char('0');
    return m + QStringLiteral("; ");
}

struct FormRegistro::Vinculo {
    CampoDeclarado campo;
    QWidget* editor = nullptr;
    QLabel* rotulo = nullptr;
    QLineEdit* linha = nullptr;     // text-like editors
    QComboBox* combo = nullptr;
    QCheckBox* caixa = nullptr;
    QPlainTextEdit* memo = nullptr;
    QLabel* imagem = nullptr;
    QLineEdit* nome = nullptr;      // the name beside a code
    QToolButton* botao = nullptr;
    QString chaveItens;             // what the list items were loaded for
    bool mascarado = false;
};

FormRegistro::FormRegistro(std::shared_ptr<ControladorRegistro> controlador, QWidget* parent, bool embutido)
    : QWidget(parent), c_(std::move(controlador)), embutido_(embutido)
{
    c_->usarInterlocutor(platform::caixas());
    setObjectName(c_->Declaracao().classe);
    setWindowTitle(c_->Titulo());
    montar();
    c_->AoAtualizar = [this] { Atualizar(); };
    c_->AoFocar = [this](const QString& col) { focar(col); };
}

FormRegistro::~FormRegistro()
{
    c_->AoAtualizar = nullptr;
    c_->AoFocar = nullptr;
}

void FormRegistro::montar()
{
    auto* raiz = new QVBoxLayout(this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    paginas_->setTabPosition(QTabWidget::South);
    // a click on a page's tab takes the focus into the form, where its keys (F2, F4...) answer
    paginas_->tabBar()->setFocusPolicy(Qt::StrongFocus);
    raiz->addWidget(paginas_);

    // search page
    auto* pesquisa = new QWidget;
    pesquisa->setObjectName(QStringLiteral("PaginaPesquisa"));
    auto* lp = new QVBoxLayout(pesquisa);
    auto* linhaPesquisa = new QHBoxLayout;
    auto* colCampo = new QVBoxLayout;
    colCampo->addWidget(new QLabel(QStringLiteral("Opções De Pesquisa")));
    campoPesquisa_ = new QComboBox;
    campoPesquisa_->setObjectName(QStringLiteral("CampoPesquisa"));
    colCampo->addWidget(campoPesquisa_);
    auto* colChave = new QVBoxLayout;
    colChave->addWidget(new QLabel(QStringLiteral("Pesquisar Por")));
    auto* chaveLinha = new QHBoxLayout;
    chavePesquisa_ = new QLineEdit;
    chavePesquisa_->setObjectName(QStringLiteral("ChavePesquisa"));
    chavePesquisa_->setValidator(new Maiusculas(chavePesquisa_));
    auto* botaoPesquisa = new QToolButton;
    botaoPesquisa->setObjectName(QStringLiteral("BotaoPesquisa"));
    botaoPesquisa->setText(QStringLiteral("..."));
    connect(botaoPesquisa, &QToolButton::clicked, this, [this] { Pesquisar(); });
    chaveLinha->addWidget(chavePesquisa_);
    chaveLinha->addWidget(botaoPesquisa);
    colChave->addLayout(chaveLinha);
    linhaPesquisa->addLayout(colCampo, 1);
    linhaPesquisa->addLayout(colChave, 2);
    legenda_ = new QLabel(QStringLiteral("Situação Irregular"));
    legenda_->setObjectName(QStringLiteral("LegendaIrregular"));
    legenda_->setStyleSheet(QStringLiteral("background-color: rgb(255,128,128); color: black; font-weight: bold"));
    legenda_->setVisible(false);
    linhaPesquisa->addWidget(legenda_);
    lp->addLayout(linhaPesquisa);
    grade_ = new QTableView;
    grade_->setObjectName(QStringLiteral("Grid"));
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    modelo_ = new ModeloGrade(grade_);
    modelo_->TemMais = [this] { return !c_->Editando() && c_->TemMaisLinhas(); };
    modelo_->LerMais = [this] { c_->CarregarMais(); };
    grade_->setModel(modelo_);
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!atualizando_ && i.isValid()) c_->IrPara(i.row());
    });
    connect(grade_, &QTableView::doubleClicked, this, [this] { MostrarCadastro(); });
    lp->addWidget(grade_);
    auto* navegador = navegador_ = new QHBoxLayout;
    const std::pair<const char*, const char*> nav[] = {
        {"|<", "Primeiro Registro"}, {"<<", "Página Anterior"}, {"<", "Registro Anterior"},
        {">", "Próximo Registro"},   {">>", "Próxima Página"},   {">|", "Último Registro"}};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton;
        b->setText(QString::fromLatin1(nav[i].first));
        b->setToolTip(QString::fromUtf8(nav[i].second));
        connect(b, &QToolButton::clicked, this, [this, i] {
            const int pagina = 10;
            switch (i) {
            case 0: c_->Primeiro(); break;
            case 1: c_->IrPara(c_->Atual() - pagina); break;
            case 2: c_->Anterior(); break;
            case 3: c_->Proximo(); break;
            case 4: c_->IrPara(c_->Atual() + pagina); break;
            default: c_->Ultimo(); break;
            }
        });
        navegador->addWidget(b);
    }
    navegador->addStretch();
    lp->addLayout(navegador);
    paginas_->addTab(pesquisa, QStringLiteral("Pesquisa"));

    // record page
    auto* cadastro = new QWidget;
    cadastro->setObjectName(QStringLiteral("PaginaCadastro"));
    auto* lc = new QVBoxLayout(cadastro);
    auto* barra = new QHBoxLayout;
    const std::tuple<const char*, const char*, const char*> botoes[] = {
        {"incluir", " &Incluir - [F2] ", "Incluir Novo Registro"},
        {"excluir", "&Excluir - [F3] ", "Excluir Registro Atual"},
        {"alterar", "&Alterar - [F4]", "Alterar Registro Atual"},
        {"salvar", "&Salvar - [F7]", "Salvar Inclusão Ou Alteração Do Registro"},
        {"abandonar", "[F8] - A&bandonar", "Abandonar Inclusão Ou Alteração Do Registro"}};
    for (auto [nome, titulo, dica] : botoes) {
        auto* b = new QPushButton(qstrcmp(nome, "abandonar") == 0 ? c_->Declaracao().legendaAbandonar : QString::fromUtf8(titulo));
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setAutoDefault(false);
        botoes_.insert(QString::fromLatin1(nome), b);
        barra->addWidget(b);
    }
    barra->addStretch();
    lc->addLayout(barra);
    connect(botoes_[QStringLiteral("incluir")], &QPushButton::clicked, this, [this] { c_->Incluir(); });
    connect(botoes_[QStringLiteral("excluir")], &QPushButton::clicked, this, [this] { c_->Excluir(); });
    connect(botoes_[QStringLiteral("alterar")], &QPushButton::clicked, this, [this] { c_->Alterar(); });
    // the field being left refusing what it holds (its warning told, the focus back on it) keeps the
    // row in edit: the save's own check of that field would tell the same fault again, over the first
    connect(botoes_[QStringLiteral("salvar")], &QPushButton::clicked, this, [this] {
        if (ConfirmarEdicao() && valoresConferidos()) c_->Salvar();
    });
    connect(botoes_[QStringLiteral("abandonar")], &QPushButton::clicked, this, [this] { c_->Abandonar(); });
    barraAcoes_ = new QWidget;
    barraAcoes_->setObjectName(QStringLiteral("Acoes"));
    new QHBoxLayout(barraAcoes_);
    barraAcoes_->layout()->setContentsMargins(0, 0, 0, 0);
    barraAcoes_->setVisible(false);
    lc->addWidget(barraAcoes_);

    paginasCadastro_ = new QTabWidget;
    paginasCadastro_->setObjectName(QStringLiteral("PaginasCadastro"));
    QMap<QString, QFormLayout*> formularios;
    QMap<QString, QHBoxLayout*> colunas;
    QFormLayout* grupo = nullptr;
    QString grupoAtual;
    for (const CampoDeclarado& campo : c_->Declaracao().campos) {
        const QString pagina = campo.pagina.isEmpty() ? QStringLiteral("Dados") : campo.pagina;
        if (!formularios.contains(pagina)) {
            auto* area = new QScrollArea;
            area->setWidgetResizable(true);
            auto* w = new QWidget;
            auto* lado = new QHBoxLayout(w);
            auto* f = new QFormLayout;
            lado->addLayout(f);
            colunas.insert(pagina, lado);
            formularios.insert(pagina, f);
            area->setWidget(w);
            paginasCadastro_->addTab(area, pagina);
        } else if (campo.novaColuna) {
            auto* f = new QFormLayout;
            colunas.value(pagina)->addLayout(f);
            formularios.insert(pagina, f);
        }
        QFormLayout* f = formularios.value(pagina);
        // a field of a group sits in its box, in the page's column; the fields of the same caption
        // right after it share the box
        const QString chaveGrupo = campo.grupo.isEmpty() ? QString() : pagina + u'\n' + campo.grupo;
        if (chaveGrupo.isEmpty()) {
            grupo = nullptr;
        } else if (!grupo || chaveGrupo != grupoAtual) {
            auto* caixa = new QGroupBox(campo.grupo);
            caixa->setObjectName(QStringLiteral("Grupo") + campo.grupo);
            grupo = new QFormLayout(caixa);
            f->addRow(caixa);
        }
        grupoAtual = chaveGrupo;
        if (grupo) f = grupo;
        QWidget* editor = criarEditor(campo, nullptr);
        f->addRow(vinculos_.back()->rotulo, editor);
    }
    if (c_->Declaracao().painelDados)
        if (QFormLayout* f = formularios.value(QStringLiteral("Dados"))) f->addRow(c_->Declaracao().painelDados(*c_));
    paginasCadastro_->tabBar()->setVisible(paginasCadastro_->count() > 1);
    lc->addWidget(paginasCadastro_);
    paginas_->addTab(cadastro, QStringLiteral("Cadastro"));

    connect(paginas_, &QTabWidget::currentChanged, this, [this](int i) {
        if (!c_->PodeTrocarPagina() && i != 1) {
            QSignalBlocker b(paginas_);
            paginas_->setCurrentIndex(paginaAnterior_);
            return;
        }
        paginaAnterior_ = i;
    });
}

QWidget* FormRegistro::criarEditor(const CampoDeclarado& campo, QWidget* pai)
{
    auto v = std::make_unique<Vinculo>();
    v->campo = campo;
    v->rotulo = new QLabel(campo.rotulo.isEmpty() ? LegendaColuna(campo.coluna) : campo.rotulo, pai);
    const QString col = campo.coluna.toLower();
    QWidget* editor = nullptr;
    switch (campo.editor) {
    case Editor::Caixa:
    case Editor::CaixaSN: {
        v->caixa = new QCheckBox(pai);
        connect(v->caixa, &QCheckBox::toggled, this, [this, col, sn = campo.editor == Editor::CaixaSN](bool marcado) {
            if (atualizando_) return;
            c_->SetValor(col, sn ? QVariant(marcado ? QStringLiteral("S") : QStringLiteral("N")) : QVariant(marcado));
        });
        editor = v->caixa;
        break;
    }
    case Editor::Escolhas:
    case Editor::ListaConsulta:
    case Editor::Sugestoes:
    case Editor::Impressora: {
        v->combo = new QComboBox(pai);
        const bool editavel = campo.editor == Editor::Sugestoes || campo.editor == Editor::Impressora;
        v->combo->setEditable(editavel);
        if (editavel) {
            v->linha = v->combo->lineEdit();
            if (campo.maiusculas && campo.editor == Editor::Sugestoes) v->linha->setValidator(new Maiusculas(v->linha));
            connect(v->linha, &QLineEdit::editingFinished, this, [this, col] { confirmar(col); });
            connect(v->combo, &QComboBox::activated, this, [this, col] { confirmar(col); });
        } else {
            connect(v->combo, &QComboBox::activated, this, [this, col, combo = v->combo](int i) {
                if (!atualizando_) c_->SetValor(col, combo->itemData(i));
            });
        }
        if (campo.editor == Editor::Sugestoes)
            for (const Escolha& e : campo.escolhas) v->combo->addItem(e.texto, e.valor);
        editor = v->combo;
        break;
    }
    case Editor::Memo:
        v->memo = new QPlainTextEdit(pai);
        v->memo->setMaximumHeight(80);
        editor = v->memo;
        break;
    case Editor::Imagem: {
        auto* w = new QWidget(pai);
        auto* h = new QVBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        v->imagem = new QLabel(w);
        v->imagem->setFixedSize(206, 166);
        v->imagem->setFrameShape(QFrame::Box);
        v->imagem->setAlignment(Qt::AlignCenter);
        auto* foto = new QPushButton(QStringLiteral("Foto"), w);
        foto->setObjectName(QStringLiteral("FotoP"));
        foto->setToolTip(QStringLiteral("Abrir foto salva no computador !"));
        connect(foto, &QPushButton::clicked, this, [this, col] {
            QString arquivo;
            if (c_->Editando())
                arquivo = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("JPG (*.jpg *.jpeg)"));
            CarregarFoto(*c_, col, arquivo);
        });
        h->addWidget(v->imagem);
        h->addWidget(foto);
        editor = w;
        break;
    }
    case Editor::DataHora: {
        auto* w = new QWidget(pai);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        v->linha = new QLineEdit(w);
        v->linha->setObjectName(col);
        v->mascarado = true;
        h->addWidget(v->linha);
        QLineEdit* linha = v->linha;
        // the date-time editor's three buttons: empty, this moment, today at midnight
        const auto botao = [&](const QString& nome, const QString& texto, std::function<QString()> valor) {
            auto* b = new QToolButton(w);
            b->setObjectName(col + nome);
            b->setText(texto);
            b->setFocusPolicy(Qt::NoFocus);
            h->addWidget(b);
            connect(b, &QToolButton::clicked, this, [this, col, linha, valor] {
                linha->setText(valor());
                confirmar(col);
            });
        };
        botao(QStringLiteral("Limpar"), QStringLiteral("Limpar"), [] { return QString(); });
        botao(QStringLiteral("Agora"), QStringLiteral("Agora"),
              [] { return QDateTime::currentDateTime().toString(kFormatoDataHora); });
        botao(QStringLiteral("Hoje"), QStringLiteral("Hoje"),
              [] { return QDateTime(QDate::currentDate(), QTime(0, 0)).toString(kFormatoDataHora); });
        h->addStretch(1);
        connect(v->linha, &QLineEdit::editingFinished, this, [this, col] { confirmar(col); });
        editor = w;
        break;
    }
    case Editor::CodigoNome: {
        auto* w = new QWidget(pai);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        v->linha = new QLineEdit(w);
        v->linha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), v->linha));
        v->botao = new QToolButton(w);
        v->botao->setText(QStringLiteral("..."));
        h->addWidget(v->linha, 1);
        h->addWidget(v->botao);
        if (!campo.colunaNome.isEmpty() && !c_->Declaracao().campo(campo.colunaNome)) {
            v->nome = new QLineEdit(w);
            v->nome->setReadOnly(true);
            v->nome->setObjectName(campo.colunaNome);
            h->addWidget(v->nome, 3);
        } else {
            // a code sized to its digits stays beside its caption; the row's spare width goes after it
            h->addStretch(1);
        }
        connect(v->linha, &QLineEdit::editingFinished, this, [this, col] { confirmar(col); });
        connect(v->botao, &QToolButton::clicked, this, [this, col] { pesquisarCampo(col); });
        editor = w;
        v->linha->setObjectName(col);
        break;
    }
    default: {
        if (campo.editor == Editor::Valor) {
            auto* valor = new funcoes::EditorValor(col, pai);
            valor->DefinirRotulo(v->rotulo->text());
            v->linha = valor;
        } else {
            v->linha = new QLineEdit(pai);
        }
        v->mascarado = !c_->Mascara(col).isEmpty() || !campo.mascara.isEmpty() || campo.editor == Editor::Data;
        if (campo.editor == Editor::Rotulo) {
            v->linha->setReadOnly(true);
            v->linha->setStyleSheet(QStringLiteral("color: red"));
        } else if (campo.editor == Editor::Inteiro || campo.somenteDigitos) {
            v->linha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), v->linha));
            if (campo.editor == Editor::Senha) v->linha->setEchoMode(QLineEdit::Password);
        } else if (campo.editor == Editor::Senha) {
            v->linha->setEchoMode(QLineEdit::Password);
        } else if (campo.editor == Editor::Decimal) {
            v->linha->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*,?[0-9]*")), v->linha));
        } else if (campo.maiusculas && !v->mascarado) {
            v->linha->setValidator(new Maiusculas(v->linha));
        }
        // a quantity or a number typed replaces the one shown, as in the amount editor
        if (campo.editor == Editor::Inteiro || campo.editor == Editor::Decimal) funcoes::FiguraInteira(v->linha);
        // a letter typed over a date selected would blank it: refused, the date kept
        if (campo.editor == Editor::Data) new SoAlgarismos(v->linha, QStringLiteral("/"));
        connect(v->linha, &QLineEdit::editingFinished, this, [this, col] { confirmar(col); });
        editor = v->linha;
        break;
    }
    }
    if (campo.editor != Editor::CodigoNome && campo.editor != Editor::DataHora) editor->setObjectName(col);
    v->editor = editor;
    // a column shown twice (a read-only copy on another page) is found by its first editor
    if (!editores_.contains(col)) editores_.insert(col, editor);
    vinculos_.push_back(std::move(v));
    return editor;
}

void FormRegistro::instalarFiltros()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void FormRegistro::Preparar()
{
    if (preparado_) return;
    preparado_ = true;
    c_->Abrir();
    setWindowTitle(c_->Titulo());
    {
        QSignalBlocker b(campoPesquisa_);
        campoPesquisa_->clear();
        campoPesquisa_->addItems(c_->OpcoesPesquisa());
        campoPesquisa_->setCurrentIndex(0);
    }
    for (const auto& v : vinculos_) {
        const int max = c_->TamanhoMaximo(v->campo.coluna);
        QString mascara = MascaraQt(c_->Mascara(v->campo.coluna));
        if (mascara.isEmpty() && v->campo.editor == Editor::Data) mascara = MascaraQt(kMascaraData);
        if (mascara.isEmpty() && v->campo.editor == Editor::DataHora) mascara = MascaraQt(kMascaraDataHora);
        if (v->linha && !mascara.isEmpty()) v->linha->setInputMask(mascara);
        else if (v->linha && max > 0) v->linha->setMaxLength(max);
        ajustarLargura(*v, mascara.isEmpty() ? max : int(mascara.section(QLatin1Char(';'), 0, 0).size()));
        if (v->campo.editor == Editor::Impressora) {
            QStringList impressoras;
            funcoes::ListaImpressorasWindows(impressoras);
            v->combo->addItems(impressoras);
        }
    }
    instalarFiltros();
    paginas_->setCurrentIndex(0);
    Atualizar();
    if (AoPreparar) AoPreparar();
    if (!embutido_) campoPesquisa_->setFocus();
}

void FormRegistro::ajustarLargura(const Vinculo& v, int tamanho)
{
    using funcoes::ConteudoCampo;
    switch (v.campo.editor) {
    case Editor::Inteiro:
    case Editor::CodigoNome: funcoes::AjustarLargura(v.linha, ConteudoCampo::Codigo); break;
    case Editor::Decimal: funcoes::AjustarLargura(v.linha, ConteudoCampo::Numero); break;
    case Editor::Data: funcoes::AjustarLargura(v.linha, ConteudoCampo::Data); break;
    case Editor::DataHora: funcoes::AjustarLargura(v.linha, ConteudoCampo::Texto, 16); break;
    case Editor::Texto:
    case Editor::Rotulo: funcoes::AjustarLargura(v.linha, ConteudoCampo::Texto, tamanho); break;
    case Editor::Escolhas:
    case Editor::ListaConsulta:
    case Editor::Sugestoes:
    case Editor::Impressora: funcoes::AjustarLargura(v.combo, ConteudoCampo::Texto, 40); break;
    default: break;  // the amount editor has its own width; memos, boxes and pictures theirs
    }
}

void FormRegistro::showEvent(QShowEvent* ev)
{
    Preparar();
    QWidget::showEvent(ev);
}

QPushButton* FormRegistro::Botao(const QString& nome) const { return botoes_.value(nome); }

void FormRegistro::AdicionarPagina(const QString& titulo, QWidget* pagina)
{
    paginas_->addTab(pagina, titulo);
    if (preparado_) instalarFiltros();
}

void FormRegistro::AdicionarPaginaCadastro(const QString& titulo, QWidget* pagina)
{
    paginasCadastro_->addTab(pagina, titulo);
    paginasCadastro_->tabBar()->setVisible(true);
}

QPushButton* FormRegistro::AdicionarAcao(const QString& titulo, std::function<void()> acao)
{
    auto* b = new QPushButton(titulo, barraAcoes_);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { acao(); });
    barraAcoes_->layout()->addWidget(b);
    barraAcoes_->setVisible(true);
    return b;
}

QPushButton* FormRegistro::AdicionarAcaoPesquisa(const QString& titulo, std::function<void()> acao)
{
    auto* b = new QPushButton(titulo);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { acao(); });
    navegador_->addWidget(b);
    return b;
}

void FormRegistro::AdicionarAtalho(const QKeySequence& tecla, std::function<void()> acao)
{
    auto* atalho = new QShortcut(tecla, this);
    connect(atalho, &QShortcut::activated, this, [acao = std::move(acao)] { acao(); });
}

void FormRegistro::AdicionarNaBarra(QWidget* w)
{
    barraAcoes_->layout()->addWidget(w);
    barraAcoes_->setVisible(true);
}

bool FormRegistro::Pesquisar()
{
    if (pesquisando_) return false;
    pesquisando_ = true;
    const int opcao = campoPesquisa_->currentIndex();
    const QString chave = chavePesquisa_->text();
    const bool achou = Pesquisa ? Pesquisa(opcao, chave) : c_->Pesquisar(opcao, chave);
    pesquisando_ = false;
    return achou;
}

void FormRegistro::MostrarCadastro() { paginas_->setCurrentIndex(1); }

void FormRegistro::MostrarPesquisa()
{
    paginas_->setCurrentIndex(0);
    if (paginas_->currentIndex() == 0) campoPesquisa_->setFocus();
}

bool FormRegistro::confirmar(const QString& coluna, bool aoSalvar)
{
    if (atualizando_ || !c_->Editando()) return true;
    const QString col = coluna.toLower();
    if (!aoSalvar && col == confirmandoAoSalvar_) return true;
    for (const auto& v : vinculos_) {
        if (v->campo.coluna.toLower() != col) continue;
        QVariant valor;
        if (v->memo) valor = v->memo->toPlainText();
        else if (auto* e = qobject_cast<funcoes::EditorValor*>(v->linha); e && !e->Valido()) return true;  // named at the save
        else if (v->linha) {
            valor = deTexto(v->linha->text(), v->campo.editor, v->mascarado);
            // a date and time typed wrong is said, and the stored value stays as it was
            if (v->campo.editor == Editor::DataHora && valor.isNull() && !deTexto(v->linha->text(), Editor::Texto, true).isNull()) {
                funcoes::Aviso(QStringLiteral("Data e hora inválidas (dd/mm/aaaa hh:mm), verifique!"));
                return true;
            }
        } else if (v->combo) valor = v->combo->currentData();
        else return true;
        const QVariant antes = c_->Valor(col);
        if (TextoExibido(antes) != TextoExibido(valor) || antes.isNull() != valor.isNull()) c_->SetValor(col, valor);
        return !AoSairCampo || AoSairCampo(col);
    }
    return true;
}

bool FormRegistro::valoresConferidos() const
{
    for (const auto& v : vinculos_)
        if (auto* e = qobject_cast<funcoes::EditorValor*>(v->linha); e && e->isEnabled() && !funcoes::ConferirValores({e}))
            return false;
    return true;
}

bool FormRegistro::ConfirmarEdicao()
{
    QWidget* f = QApplication::focusWidget();
    bool aceito = true;
    for (const auto& v : vinculos_)
        if (f && (f == v->editor || f == v->linha || f == v->memo || v->editor->isAncestorOf(f))) {
            // the field keeps the focus: the box of its leaving's warning takes it, and the field's own
            // leaving then would tell the same warning a second time
            QScopedValueRollback<QString> mantido(confirmandoAoSalvar_, v->campo.coluna.toLower());
            aceito = confirmar(v->campo.coluna, true) && aceito;
        }
    return aceito;
}

void FormRegistro::focar(const QString& coluna)
{
    if (coluna.isEmpty()) return;
    if (coluna == QLatin1String("ChavePesquisa")) {
        chavePesquisa_->setFocus();
        return;
    }
    if (QPushButton* b = botoes_.value(coluna)) {
        b->setFocus();
        return;
    }
    for (const auto& v : vinculos_) {
        if (v->campo.coluna.compare(coluna, Qt::CaseInsensitive) != 0) continue;
        for (int i = 0; i < paginasCadastro_->count(); ++i)
            if (paginasCadastro_->widget(i)->isAncestorOf(v->editor)) paginasCadastro_->setCurrentIndex(i);
        (v->linha ? static_cast<QWidget*>(v->linha) : v->editor)->setFocus();
        // a masked field emptied after a refused value: typing starts again at the mask's start
        if (v->linha && !v->linha->inputMask().isEmpty() && !deTexto(v->linha->text(), Editor::Texto, true).isValid())
            v->linha->setCursorPosition(0);
        return;
    }
}

void FormRegistro::Atualizar()
{
    if (atualizando_) return;
    atualizando_ = true;
    const auto focoNoFormulario = [this] {
        QWidget* w = QApplication::focusWidget();
        return w && (w == this || isAncestorOf(w));
    };
    const bool tinhaFoco = focoNoFormulario();
    const bool editando = c_->Editando();
    // the fields of the current row stay open where typing into them starts its alteration
    const bool alteraAoDigitar = c_->Declaracao().alteracaoAoDigitar && c_->Atual() >= 0;
    const Botoes b = c_->BotoesHabilitados();
    botoes_[QStringLiteral("incluir")]->setEnabled(b.incluir);
    botoes_[QStringLiteral("excluir")]->setEnabled(b.excluir);
    botoes_[QStringLiteral("alterar")]->setEnabled(b.alterar);
    botoes_[QStringLiteral("alterar")]->setVisible(!c_->Declaracao().alteracaoAoDigitar);
    botoes_[QStringLiteral("salvar")]->setEnabled(b.salvar);
    botoes_[QStringLiteral("abandonar")]->setEnabled(b.abandonar);
    botoes_[QStringLiteral("salvar")]->setToolTip(c_->DicaSalvar());
    botoes_[QStringLiteral("abandonar")]->setToolTip(c_->DicaAbandonar());

    for (const auto& v : vinculos_) {
        const QString col = v->campo.coluna.toLower();
        const QVariant valor = c_->Valor(col);
        const bool habilitado = c_->Habilitado(col);
        if (v->campo.editor == Editor::Impressora) {
            v->editor->setVisible(habilitado);
            v->rotulo->setVisible(habilitado);
        }
        v->editor->setEnabled((editando || alteraAoDigitar) && !v->campo.somenteLeitura && v->campo.editor != Editor::Rotulo && habilitado);
        if (v->caixa) {
            v->caixa->setChecked(v->campo.editor == Editor::CaixaSN ? valor.toString() == QLatin1String("S") : valor.toBool());
        } else if (v->memo) {
            if (v->memo->toPlainText() != valor.toString()) v->memo->setPlainText(valor.toString());
        } else if (v->imagem) {
            QPixmap p;
            if (p.loadFromData(valor.toByteArray())) v->imagem->setPixmap(p);
            else v->imagem->setText(QStringLiteral("(FOTO)"));
        } else if (v->combo && !v->combo->isEditable()) {
            // a dependent list is reloaded when what it depends on changed
            const QString chave = v->campo.depende.isEmpty() ? QStringLiteral("*") : c_->TextoLista(v->campo.depende);
            if (v->chaveItens != chave || v->combo->count() == 0) {
                v->combo->clear();
                v->combo->addItem(QString(), QVariant());
                for (const Escolha& e : c_->ItensLista(col)) v->combo->addItem(e.texto, e.valor);
                v->chaveItens = chave;
            }
            int i = 0;
            for (int k = 1; k < v->combo->count(); ++k)
                if (!valor.isNull() && v->combo->itemData(k).toString() == valor.toString()) i = k;
            v->combo->setCurrentIndex(i);
        } else if (v->linha) {
            const QString t = paraTexto(valor, v->campo.editor);
            if (deTexto(v->linha->text(), v->campo.editor, v->mascarado) != deTexto(t, v->campo.editor, v->mascarado)
                || v->linha->text().isEmpty() != t.isEmpty())
                v->linha->setText(t);
        }
        if (v->nome) v->nome->setText(c_->Valor(v->campo.colunaNome).toString());
        if (v->botao) v->botao->setEnabled(editando && habilitado);
    }

    if (!editando) {
        QList<QVariantMap> linhas;
        for (int i = 0; i < c_->Linhas(); ++i) linhas.append(c_->Linha(i));
        modelo_->Definir(c_->ColunasGrade(), linhas);
        // a column narrower than its caption is widened to read it whole (never narrowed)
        QHeaderView* cabecalho = grade_->horizontalHeader();
        for (int i = 0; i < cabecalho->count(); ++i)
            if (cabecalho->sectionSize(i) < cabecalho->sectionSizeHint(i)) cabecalho->resizeSection(i, cabecalho->sectionSizeHint(i));
        if (c_->Atual() >= 0) grade_->setCurrentIndex(modelo_->index(c_->Atual(), 0));
        bool irregular = false;
        if (modelo_->Destaque)
            for (const auto& l : linhas) irregular |= modelo_->Destaque(l);
        legenda_->setVisible(irregular);
    }
    // a field closed by a save or an abandon gave the focus away, maybe out of the form (the main
    // window's next widget): the form keeps it, so that its keys (F2, F4...) still answer
    if (tinhaFoco && !focoNoFormulario()) setFocus();
    atualizando_ = false;
}

bool FormRegistro::tecla(QKeyEvent* ev)
{
    const Botoes b = c_->BotoesHabilitados();
    QWidget* foco = QApplication::focusWidget();
    // Ctrl or Alt with a function key belongs to the window (Ctrl+F4 and Alt+F4 close it), never
    // to the pattern's own F2..F8
    if ((ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && ev->key() >= Qt::Key_F1 && ev->key() <= Qt::Key_F35)
        return false;
    switch (ev->key()) {
    case Qt::Key_Escape:
        // embedded, the key goes on to the window that holds the registry (Esc closes it)
        if (embutido_) return false;
        close();
        return true;
    case Qt::Key_F2:
        if (b.incluir) { deixarChave(foco); MostrarCadastro(); c_->Incluir(); }
        return true;
    case Qt::Key_F3:
        if (b.excluir) c_->Excluir();
        return true;
    case Qt::Key_F4:
        if (b.alterar) { deixarChave(foco); MostrarCadastro(); c_->Alterar(); }
        return true;
    case Qt::Key_F6:
        if (foco == chavePesquisa_) { Pesquisar(); return true; }
        if (c_->Editando() && foco) {
            for (const auto& v : vinculos_)
                if (foco == v->linha && pesquisarCampo(v->campo.coluna)) return true;
        }
        if (b.incluir && paginas_->currentIndex() == 1) MostrarPesquisa();
        return true;
    case Qt::Key_F7:
        if (b.salvar && ConfirmarEdicao() && valoresConferidos()) c_->Salvar();
        return true;
    case Qt::Key_F8:
        if (b.abandonar) c_->Abandonar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (qobject_cast<QPlainTextEdit*>(foco)) return false;
        if (foco == chavePesquisa_) { Pesquisar(); return true; }
        focusNextChild();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (foco != chavePesquisa_) return false;
        if (ev->modifiers() == Qt::ControlModifier) ev->key() == Qt::Key_Up ? c_->Primeiro() : c_->Ultimo();
        else ev->key() == Qt::Key_Up ? c_->Anterior() : c_->Proximo();
        return true;
    default:
        break;
    }
    return false;
}

bool FormRegistro::pesquisarCampo(const QString& coluna)
{
    if (!c_->Editando()) return false;
    if (AoF6Campo && AoF6Campo(coluna)) return true;
    const CampoDeclarado* f = c_->Declaracao().campo(coluna);
    if (!f || f->editor != Editor::CodigoNome || !c_->Habilitado(coluna)) return false;
    if (const auto r = Shell().Pesquisar(f->pesquisa)) c_->SetValor(coluna, r->value(f->pesquisa.chave));
    return true;
}

// One search per leaving: a refused key gets the focus back (its warning says so), and moving it on
// to the grid from there would leave the key again, search again and warn again, without end.
bool FormRegistro::executarPesquisaAoSair()
{
    // the key left because the form is closing or hiding: no search, and no box over a form going
    // away (the focus moves on once the box is answered, to widgets its keys may have freed)
    if (pesquisando_ || recusadaAoSair_ || !isVisible()) return false;
    const bool achou = chavePesquisa_->text().isEmpty() || Pesquisar();
    if (achou) {
        // the key is left for the grid: not searched again as it is
        pesquisando_ = true;
        grade_->setFocus();
        pesquisando_ = false;
        return achou;
    }
    // The refused key took the focus back, and what moved it away goes on moving it within the same
    // key (F2 or F4 switching the page, then the inclusion focusing its first field): the key is left
    // again and its refusal would be told once more, each box over the last. Told once per key.
    recusadaAoSair_ = true;
    QTimer::singleShot(0, this, [this] { recusadaAoSair_ = false; });
    return achou;
}

// The page F2 or F4 shows takes the focus from the search key, whose search on leaving would run
// inside that focus change, where the program holds a warning until the change is done: its refusal
// then came over what the key itself says next (no row to alter). The key is left first, as the
// clerk reads it: the search's word, then the next.
void FormRegistro::deixarChave(const QWidget* foco)
{
    if (foco == chavePesquisa_ && c_->Declaracao().pesquisaAoSair) executarPesquisaAoSair();
}

bool FormRegistro::editaCampo(QObject* obj, QEvent* ev) const
{
    QWidget* w = qobject_cast<QWidget*>(obj);
    if (!w || !w->isEnabled()) return false;
    const Vinculo* achado = nullptr;
    for (const auto& v : vinculos_)
        if (v->editor && (w == v->editor || v->editor->isAncestorOf(w)) && v->botao != w) achado = v.get();
    if (!achado || achado->campo.somenteLeitura) return false;
    if (ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(ev);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) return achado->linha || achado->memo;
        if (achado->caixa) return k->key() == Qt::Key_Space;
        if (achado->combo) return k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || !k->text().trimmed().isEmpty();
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
    if (ev->type() == QEvent::MouseButtonPress) return achado->caixa || achado->combo;
    return false;
}

bool FormRegistro::eventFilter(QObject* obj, QEvent* ev)
{
    // the widgets of a registry embedded in this one answer to their own form
    for (QObject* o = obj; o && o != this; o = o->parent())
        if (qobject_cast<FormRegistro*>(o)) return QWidget::eventFilter(obj, ev);
    if (c_->Declaracao().alteracaoAoDigitar && !c_->Editando() && c_->Atual() >= 0 && editaCampo(obj, ev)) {
        // the first key or click that changes a field of the current row starts its alteration,
        // and goes on to the field
        MostrarCadastro();
        c_->Alterar();
        // the alteration's own focus (its first field) gives way to the field being typed into
        if (auto* w = qobject_cast<QWidget*>(obj); w && w->focusPolicy() != Qt::NoFocus) w->setFocus();
    }
    if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        // one handler per key press: the innermost widget's filter sees it first
        if (obj == QApplication::focusWidget() || obj == this) return tecla(k);
    } else if (ev->type() == QEvent::FocusOut && obj == chavePesquisa_ && c_->Declaracao().pesquisaAoSair) {
        const auto r = static_cast<QFocusEvent*>(ev)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason || r == Qt::OtherFocusReason)
            executarPesquisaAoSair();
    } else if (ev->type() == QEvent::FocusOut) {
        for (const auto& v : vinculos_)
            if (obj == v->memo) confirmar(v->campo.coluna);
    } else if (ev->type() == QEvent::MouseButtonRelease) {
        // A click right of a mask's blanks (the empty CNPJ or CEP) left the cursor where nothing can
        // be typed and the figures were dropped: it goes to the first blank.
        if (auto* l = qobject_cast<QLineEdit*>(obj); l && !l->inputMask().isEmpty() && !l->hasSelectedText())
            l->setCursorPosition(std::min(l->cursorPosition(), PrimeiraPosicaoVazia(*l)));
    }
    return QWidget::eventFilter(obj, ev);
}

void FormRegistro::closeEvent(QCloseEvent* ev)
{
    if (!c_->PodeFechar()) {
        ev->ignore();
        return;
    }
    ev->accept();
}

}  // namespace registries
