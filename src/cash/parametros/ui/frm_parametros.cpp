#include "cash/parametros/ui/frm_parametros.h"

#include "platform/currency.h"
#include "cash/ui/campos.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace parametroscaixa {

namespace {

QString nomeCampo(const QString& tabela, const Ligacao& l) { return tabela + QLatin1Char('.') + l.Coluna(); }

// The editor inside a control that carries a button beside it.
template <typename T>
T* dentro(QWidget* campo)
{
    if (auto* t = qobject_cast<T*>(campo)) return t;
    return campo->findChild<T*>();
}

}  // namespace

namespace {

// F6 in a field runs its look-up.
class TeclaF6 : public QObject {
public:
    TeclaF6(QObject* pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F6 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                acao_();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> acao_;
};

}  // namespace

PaginasParametros::PaginasParametros(EditorParametros& editor, QWidget* parent) : QTabWidget(parent), editor_(editor)
{
    pesquisarCodigo = [this](const QString& tabela) -> std::optional<QString> {
        shell::ConfigPesquisa c;
        c.tabela = tabela;
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("codigo, nome");
        c.titulo = tabela == QLatin1String("vendedores") ? QStringLiteral("Pesquisa De Vendedores")
                                                         : QStringLiteral("Pesquisa De Clientes");
        const std::optional<QSqlRecord> r = shell::ExecutarPesquisa(editor_.Banco(), c, this);
        if (!r) return std::nullopt;
        return r->value(QStringLiteral("codigo")).toString();
    };
    setObjectName(QStringLiteral("paginas"));
    for (const Pagina& p : editor_.Paginas()) {
        auto* area = new QScrollArea(this);
        area->setWidgetResizable(true);
        auto* corpo = new QWidget(area);
        auto* f = new QFormLayout(corpo);
        const QString t = p.Tabela();
        for (const Ligacao& l : p.campos) {
            QWidget* c = criar(t, l, corpo);
            if (l.controle == Controle::Marca) f->addRow(c);
            else f->addRow(l.Legenda(), c);
            int n = 0;
            while (porNome_.count(nomeCampo(t, l) + QLatin1Char('#') + QString::number(n))) ++n;
            porNome_[nomeCampo(t, l) + QLatin1Char('#') + QString::number(n)] = c;
            itens_.push_back({t, &l, c});
        }
        if (p.aviso) {
            auto* aviso = new QLabel(QString::fromUtf8(p.aviso), corpo);
            aviso->setObjectName(QStringLiteral("aviso") + p.Conjunto());
            aviso->setWordWrap(true);
            aviso->setFrameShape(QFrame::StyledPanel);
            aviso->setMargin(6);
            f->addRow(aviso);
        }
        area->setWidget(corpo);
        addTab(area, p.Titulo());
    }
    Atualizar();
}

QWidget* PaginasParametros::Campo(const QString& tabela, const QString& coluna, int n) const
{
    const auto it = porNome_.find(tabela.toLower() + QLatin1Char('.') + coluna.toLower() + QLatin1Char('#') + QString::number(n));
    return it == porNome_.end() ? nullptr : it->second;
}

QWidget* PaginasParametros::criar(const QString& tabela, const Ligacao& l, QWidget* pai)
{
    QWidget* campo = nullptr;
    switch (l.controle) {
    case Controle::Marca: {
        auto* c = new QCheckBox(l.Legenda(), pai);
        connect(c, &QCheckBox::toggled, this, [this, tabela, &l, c](bool v) { definir(tabela, l, v, c); });
        campo = c;
        break;
    }
    case Controle::Escolha:
    case Controle::Lista:
    case Controle::Impressora:
    case Controle::Parcelamento:
    case Controle::Modelo: {
        auto* c = new QComboBox(pai);
        c->addItems(editor_.Itens(l));
        connect(c, &QComboBox::activated, this, [this, tabela, &l, c] { definir(tabela, l, c->currentText(), c); });
        campo = c;
        break;
    }
    case Controle::Memo: {
        auto* c = new QPlainTextEdit(pai);
        c->setTabChangesFocus(true);
        c->setMaximumHeight(80);
        connect(c, &QPlainTextEdit::textChanged, this, [this, tabela, &l, c] {
            QString s = c->toPlainText();
            if (l.tamanho > 0 && s.size() > l.tamanho) s = s.left(l.tamanho);
            definir(tabela, l, s, c);
        });
        campo = c;
        break;
    }
    case Controle::Valor: {
        auto* c = new funcoes::EditorValor(l.Coluna(), pai);
        c->DefinirRotulo(l.Legenda());
        auto* caixa = new QWidget(pai);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        auto* prefixo = new QLabel(caixa);
        prefixo->setObjectName(QStringLiteral("prefixo"));
        h->addWidget(prefixo);
        h->addWidget(c, 1);
        connect(c, &funcoes::EditorValor::valorAlterado, this,
                [this, tabela, &l, c, caixa] { definir(tabela, l, c->text().isEmpty() ? QString() : c->Valor().toString(2), caixa); });
        campo = caixa;
        break;
    }
    case Controle::Arquivo:
    case Controle::Pasta:
    case Controle::Imagem: {
        auto* caixa = new QWidget(pai);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        auto* e = new QLineEdit(caixa);
        auto* b = new QToolButton(caixa);
        b->setText(QStringLiteral("..."));
        h->addWidget(e, 1);
        h->addWidget(b);
        if (l.controle == Controle::Imagem) e->setReadOnly(true);
        else
            connect(e, &QLineEdit::editingFinished, this, [this, tabela, &l, e, caixa] { definir(tabela, l, e->text(), caixa); });
        connect(b, &QToolButton::clicked, this, [this, tabela, &l, e, caixa] {
            const QString filtro = QString::fromUtf8(l.itens ? l.itens : "");
            if (l.controle == Controle::Pasta) {
                const QString inicio = e->text().isEmpty() ? QCoreApplication::applicationDirPath() : e->text();
                const QString d = QFileDialog::getExistingDirectory(this, l.Legenda(), inicio);
                if (!d.isEmpty()) definir(tabela, l, d, caixa);
                return;
            }
            const QString titulo = l.controle == Controle::Imagem ? QStringLiteral("Selecione o Logo")
                                                                  : QStringLiteral("Selecione o audio desejado");
            const QString a = QFileDialog::getOpenFileName(this, titulo, QCoreApplication::applicationDirPath(),
                                                           filtro.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (") +
                                                               filtro.section(QLatin1Char('|'), 1).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                                                               QLatin1Char(')'));
            if (a.isEmpty()) return;
            if (l.controle == Controle::Imagem) {
                QFile f(a);
                if (!f.open(QIODevice::ReadOnly)) {
                    funcoes::Alerta(QStringLiteral("Não foi possível ler o arquivo %1.").arg(a));
                    return;
                }
                definir(tabela, l, f.readAll(), caixa);
            } else {
                definir(tabela, l, a, caixa);
            }
        });
        campo = caixa;
        break;
    }
    default: {
        auto* c = new QLineEdit(pai);
        if (l.tamanho > 0) c->setMaxLength(l.tamanho);
        if (l.controle == Controle::Digitos)
            c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), c));
        if (l.controle == Controle::Inteiro) c->setValidator(new QIntValidator(c));
        if (l.controle == Controle::Senha) c->setEchoMode(QLineEdit::Password);
        connect(c, &QLineEdit::editingFinished, this, [this, tabela, &l, c] {
            if (!c->isModified()) return;
            c->setModified(false);
            const QVariant v = l.controle == Controle::Inteiro && c->text().isEmpty() ? QVariant() : QVariant(c->text());
            definir(tabela, l, v, c);
        });
        if (l.controle == Controle::Codigo && l.itens) {
            c->setToolTip(QStringLiteral("[F6] - Pesquisar"));
            c->installEventFilter(new TeclaF6(c, [this, tabela, &l, c] {
                if (!c->isEnabled() || !pesquisarCodigo) return;
                const std::optional<QString> codigo = pesquisarCodigo(QString::fromUtf8(l.itens));
                if (!codigo) return;
                c->setText(*codigo);
                c->setModified(false);
                definir(tabela, l, *codigo, c);
            }));
        }
        campo = c;
    }
    }
    campo->setObjectName(l.Coluna());
    return campo;
}

void PaginasParametros::definir(const QString& tabela, const Ligacao& l, const QVariant& v, QWidget* campo)
{
    if (atualizando_) return;
    const QString recusa = editor_.Definir(tabela, l, v);
    Atualizar();
    if (!recusa.isEmpty()) {
        funcoes::Alerta(recusa);
        if (QLineEdit* e = dentro<QLineEdit>(campo)) e->setFocus();
    }
}

void PaginasParametros::mostrar(const QString& tabela, const Ligacao& l, QWidget* campo)
{
    const QVariant v = editor_.Valor(tabela, l);
    switch (l.controle) {
    case Controle::Marca: static_cast<QCheckBox*>(campo)->setChecked(v.toBool()); return;
    case Controle::Escolha:
    case Controle::Lista:
    case Controle::Impressora:
    case Controle::Parcelamento:
    case Controle::Modelo: {
        auto* c = static_cast<QComboBox*>(campo);
        const QString s = v.toString();
        if (!s.isEmpty() && c->findText(s) < 0) c->addItem(s);  // a stored value the list no longer offers
        c->setCurrentIndex(s.isEmpty() ? -1 : c->findText(s));
        return;
    }
    case Controle::Memo: {
        auto* c = static_cast<QPlainTextEdit*>(campo);
        if (c->toPlainText() != v.toString()) c->setPlainText(v.toString());
        return;
    }
    case Controle::Valor: {
        auto* e = dentro<funcoes::EditorValor>(campo);
        if (v.toString().isEmpty()) e->clear();
        else e->DefinirValor(Currency::fromString(v.toString()));
        campo->findChild<QLabel*>(QStringLiteral("prefixo"))->setText(editor_.Prefixo(tabela, l.Coluna()));
        return;
    }
    case Controle::Imagem:
        dentro<QLineEdit>(campo)->setText(v.toByteArray().isEmpty() ? QString() : QStringLiteral("(imagem)"));
        return;
    case Controle::Senha: {
        auto* e = static_cast<QLineEdit*>(campo);
        e->setPlaceholderText(editor_.SegredoGuardado(tabela, l.Coluna()) ? QStringLiteral("********") : QString());
        return;
    }
    default: {
        QLineEdit* e = dentro<QLineEdit>(campo);
        if (e->text() != v.toString()) e->setText(v.toString());
        e->setModified(false);
    }
    }
}

void PaginasParametros::Atualizar()
{
    atualizando_ = true;
    for (const Item& i : itens_) {
        const QSignalBlocker b(i.campo);
        mostrar(i.tabela, *i.ligacao, i.campo);
        i.campo->setEnabled(editor_.Habilitado(i.tabela, i.ligacao->Coluna()));
    }
    atualizando_ = false;
}

// ---- The station's windows ---------------------------------------------------------------------

FrmParametrosEstacao::FrmParametrosEstacao(std::unique_ptr<EditorParametros> editor, const QString& titulo,
                                           const QString& nome, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(std::move(editor))
{
    setWindowTitle(titulo);
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    resize(900, 640);
    editor_->Abrir();
    auto* l = new QVBoxLayout(this);
    paginas = new PaginasParametros(*editor_, this);
    l->addWidget(paginas, 1);
    auto* h = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("confirmar"));
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    h->addStretch();
    h->addWidget(confirmar);
    h->addWidget(cancelar);
    l->addLayout(h);
    barra_ = h;
    connect(confirmar, &QPushButton::clicked, this, &FrmParametrosEstacao::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &FrmParametrosEstacao::Cancelar);
}

void FrmParametrosEstacao::Confirmar()
{
    // A text being typed counts.
    if (QWidget* f = focusWidget()) f->clearFocus();
    try {
        editor_->Confirmar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    fechando_ = true;
    close();
}

void FrmParametrosEstacao::Cancelar()
{
    editor_->Cancelar();
    fechando_ = true;
    close();
}

void FrmParametrosEstacao::keyPressEvent(QKeyEvent* e)
{
    // Leaving with Esc saves, as these windows always did.
    if (e->key() == Qt::Key_Escape) return Confirmar();
    if (UFuncoesCaixa::EnterNoFormulario(this, e)) return;
    QWidget::keyPressEvent(e);
}

void FrmParametrosEstacao::closeEvent(QCloseEvent* e)
{
    // The close box drops what was not confirmed.
    if (!fechando_) editor_->Cancelar();
    QWidget::closeEvent(e);
}

TFrmParametrosCaixa::TFrmParametrosCaixa(QSqlDatabase db, int estacao, shell::TDMGerais* dm, QWidget* parent)
    : FrmParametrosEstacao(std::make_unique<EditorCaixa>(db, estacao, dm), QStringLiteral("Parâmetros Caixa"),
                           QStringLiteral("FrmParametrosCaixa"), parent)
{
    importar = new QPushButton(QStringLiteral("Importar Configurações"), this);
    importar->setObjectName(QStringLiteral("importar"));
    static_cast<QHBoxLayout*>(barra_)->insertWidget(0, importar);
    connect(importar, &QPushButton::clicked, this, &TFrmParametrosCaixa::ImportarClick);
}

void TFrmParametrosCaixa::ImportarClick()
{
    auto& e = static_cast<EditorCaixa&>(*editor_);
    if (funcoes::Pergunta(e.PerguntaImportar())) {
        QString recusa;
        try {
            recusa = e.ImportarDaEstacao1();
        } catch (const std::exception& x) {
            funcoes::Erro(funcoes::MensagemErroUsuario(x));
            return;
        }
        if (!recusa.isEmpty()) {
            funcoes::Alerta(recusa);
            return;
        }
    }
    Cancelar();
}

TFrmParametrosMovimentacao::TFrmParametrosMovimentacao(QSqlDatabase db, int estacao, shell::TDMGerais* dm,
                                                       std::function<void()> aposGravar, QWidget* parent)
    : FrmParametrosEstacao(std::make_unique<EditorMovimentacao>(db, estacao, dm), QStringLiteral("Parâmetros Movimentação"),
                           QStringLiteral("FrmParametrosMovimentacao"), parent)
{
    editor_->aposGravar = std::move(aposGravar);
}

// ---- Checkout stations -----------------------------------------------------------------------

TFrmParametrosPDV::TFrmParametrosPDV(QSqlDatabase db, shell::TDMGerais* dm, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(db, dm)
{
    setWindowTitle(QStringLiteral("Configurações PDV"));
    setObjectName(QStringLiteral("FrmParametrosPDV"));
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    resize(900, 640);
    editor_.Abrir();
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Selecione o Caixa"), this));
    ESTACAO = new QComboBox(this);
    ESTACAO->setObjectName(QStringLiteral("ESTACAO"));
    ESTACAO->setEditable(true);
    ESTACAO->setValidator(new QIntValidator(1, 99999, ESTACAO));
    topo->addWidget(ESTACAO);
    topo->addStretch();
    l->addLayout(topo);
    paginas = new PaginasParametros(editor_, this);
    l->addWidget(paginas, 1);
    auto* h = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    alterar = new QPushButton(QStringLiteral("&Alterar - [F4]"), this);
    salvar = new QPushButton(QStringLiteral("&Salvar - [F7]"), this);
    abandonar = new QPushButton(QStringLiteral("[F8] - A&bandonar"), this);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    for (QPushButton* b : {incluir, alterar, salvar, abandonar, excluir}) h->addWidget(b);
    h->addStretch();
    l->addLayout(h);
    connect(incluir, &QPushButton::clicked, this, &TFrmParametrosPDV::IncluirClick);
    connect(alterar, &QPushButton::clicked, this, &TFrmParametrosPDV::AlterarClick);
    connect(salvar, &QPushButton::clicked, this, &TFrmParametrosPDV::SalvarClick);
    connect(abandonar, &QPushButton::clicked, this, &TFrmParametrosPDV::AbandonarClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmParametrosPDV::ExcluirClick);
    connect(ESTACAO, &QComboBox::activated, this, &TFrmParametrosPDV::estacaoEscolhida);
    AbreTabelas();
    habilitaBotoes(false);
}

void TFrmParametrosPDV::AbreTabelas()
{
    const QSignalBlocker b(ESTACAO);
    const QString atual = ESTACAO->currentText();
    ESTACAO->clear();
    for (int e : editor_.Estacoes()) ESTACAO->addItem(QString::number(e));
    ESTACAO->setCurrentIndex(ESTACAO->findText(atual));
}

void TFrmParametrosPDV::estacaoEscolhida()
{
    if (editando_ || ESTACAO->currentText().isEmpty()) return;
    editor_.Selecionar(ESTACAO->currentText().toInt());
    escolhida_ = true;
    paginas->Atualizar();
}

void TFrmParametrosPDV::habilitaBotoes(bool editando)
{
    editando_ = editando;
    incluir->setEnabled(!editando);
    alterar->setEnabled(!editando);
    excluir->setEnabled(!editando);
    salvar->setEnabled(editando);
    abandonar->setEnabled(editando);
    paginas->setEnabled(editando);
    ESTACAO->setEnabled(!editando);
}

void TFrmParametrosPDV::IncluirClick()
{
    paginas->setCurrentIndex(0);
    AbreTabelas();
    const int n = editor_.Incluir();
    const QSignalBlocker b(ESTACAO);
    ESTACAO->setCurrentIndex(-1);
    ESTACAO->setEditText(QString::number(n));
    paginas->Atualizar();
    habilitaBotoes(true);
    salvar->setToolTip(QStringLiteral("Salvar inclusão do novo Registro"));
    abandonar->setToolTip(QStringLiteral("Abandonar inclusão do novo Registro"));
    if (QWidget* c = paginas->Campo(QStringLiteral("parametros_pdv"), QStringLiteral("cortar_papel"))) c->setFocus();
}

void TFrmParametrosPDV::AlterarClick()
{
    if (!escolhida_) {
        funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
        return;
    }
    paginas->setCurrentIndex(0);
    habilitaBotoes(true);
    salvar->setToolTip(QStringLiteral("Salvar Alteração Do Registro Atual"));
    abandonar->setToolTip(QStringLiteral("Abandonar Alteração Do Registro Atual"));
    if (QWidget* c = paginas->Campo(QStringLiteral("parametros_pdv"), QStringLiteral("cortar_papel"))) c->setFocus();
}

void TFrmParametrosPDV::SalvarClick()
{
    if (QWidget* f = focusWidget()) f->clearFocus();
    try {
        editor_.Confirmar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    escolhida_ = true;
    habilitaBotoes(false);
    AbreTabelas();
    ESTACAO->setCurrentIndex(ESTACAO->findText(QString::number(editor_.Estacao())));
    paginas->Atualizar();
}

void TFrmParametrosPDV::AbandonarClick()
{
    habilitaBotoes(false);
    ESTACAO->setCurrentIndex(-1);
    editor_.Abandonar();
    escolhida_ = false;
    paginas->Atualizar();
}

void TFrmParametrosPDV::ExcluirClick()
{
    if (!escolhida_) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    if (!editor_.Excluir()) {
        funcoes::Alerta(QStringLiteral("Não É Possível Excluir Este Registro !"));
        return;
    }
    escolhida_ = false;
    paginas->Atualizar();
}

void TFrmParametrosPDV::keyPressEvent(QKeyEvent* e)
{
    // Esc closes; what was being typed is not saved.
    if (e->key() == Qt::Key_Escape) {
        if (editando_) editor_.Abandonar();
        close();
        return;
    }
    if (UFuncoesCaixa::EnterNoFormulario(this, e)) return;
    QWidget::keyPressEvent(e);
}

}  // namespace parametroscaixa
