/*
 * Builds the tabs of settings from the editor's list of pages and keeps the controls and the
 * editor in step. criar makes a control for each link and connects it to definir, which hands the
 * new value to the editor and then refreshes every control through Atualizar and mostrar. Recolher
 * gathers text still waiting in the fields, for a save that comes before the focus has left them.
 * The controls hold no settings of their own: what the editor answers is what is shown, and
 * atualizando_ keeps a refresh from being taken for an edit.
 */
#include "shell/principal/ui/paginas_parametros.h"

#include "platform/currency.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/editor_valor.h"

#include <QCheckBox>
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
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QToolButton>
#include <QValidator>

namespace parametros {

namespace {

QString nomeCampo(const QString& tabela, const Ligacao& l) { return tabela + QLatin1Char('.') + l.Coluna(); }

// A phone typed: its digits kept in the mask of their count as they come (a fixed mask of eleven
// digits splits a ten-digit number), the cursor after the same digit; letters and a twelfth digit
// refused.
class ValidadorTelefone : public QValidator {
public:
    using QValidator::QValidator;
    // Counts the digits before the cursor, lets the mask move the punctuation, then walks to just
    // after the same digit. In "(11) 98" with the cursor after the 9, antes is 3, so the cursor
    // lands after the third digit of the new text, wherever the mask puts it.
    State validate(QString& texto, int& pos) const override
    {
        int digitos = 0, antes = 0;
        for (int i = 0; i < texto.size(); ++i) {
            const QChar ch = texto.at(i);
            if (ch.isDigit()) {
                ++digitos;
                if (i < pos) ++antes;
            } else if (!QStringLiteral("()- ").contains(ch)) {
                return Invalid;
            }
        }
        if (digitos > 11) return Invalid;
        texto = FormatarTelefone(texto);
        pos = 0;
        for (int vistos = 0; pos < texto.size() && vistos < antes; ++pos)
            if (texto.at(pos).isDigit()) ++vistos;
        // A number still incomplete is acceptable too, since a line edit does not announce the end
        // of editing while its validator holds the text as unfinished.
        return Acceptable;
    }
};

// The editor inside a control that carries a button beside it.
template <typename T>
T* dentro(QWidget* campo)
{
    // The control itself is tried before its children. The result is null for a check box, a group
    // of bits or a memo, so callers that serve every kind of control must test it.
    if (auto* t = qobject_cast<T*>(campo)) return t;
    return campo->findChild<T*>();
}

// A wheel turned over a list that does not have the focus is left to the widgets around it (the
// page's scroll area): ignored here, the application passes it on to the parents.
class RodaParaAPagina : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Wheel && w && !w->hasFocus()) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

AcaoEmEvento::AcaoEmEvento(QObject* alvo, std::function<bool(QEvent*)> escolhe, std::function<void()> acao)
    : QObject(alvo), escolhe_(std::move(escolhe)), acao_(std::move(acao))
{
    // The filter is a child of the object it watches and dies with it, which is why callers create
    // it with new and keep no pointer.
    alvo->installEventFilter(this);
}

bool AcaoEmEvento::TeclaF6(QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad flag is ignored, but F6 with Ctrl, Shift or Alt is left to other handlers.
    return k->key() == Qt::Key_F6 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool AcaoEmEvento::eventFilter(QObject* o, QEvent* e)
{
    if (escolhe_ && escolhe_(e)) {
        if (acao_) acao_();
        // The event stops here once the action has run, so the watched control never receives it.
        return true;
    }
    return QObject::eventFilter(o, e);
}

QString FiltroDeArquivos(const QString& filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList r;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i].trimmed();
        // "Arquivos JPEG (*.jpg;*.jpeg)": the description without the patterns it already shows.
        const int abre = descricao.lastIndexOf(QLatin1Char('('));
        // A description that is nothing but a parenthesis (abre is 0) is kept, or no name would be
        // left.
        if (abre > 0 && descricao.endsWith(QLatin1Char(')'))) descricao = descricao.left(abre).trimmed();
        QString padroes = partes[i + 1];
        r << descricao + QStringLiteral(" (") + padroes.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return r.join(QStringLiteral(";;"));
}

PaginasParametros::PaginasParametros(FonteLigacoes& editor, QWidget* parent) : QTabWidget(parent), editor_(editor)
{
    // These four members are set here as defaults and can be replaced by the owner. An empty
    // result means the user cancelled, and the callers then leave the setting as it is.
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
    avisar = [](const QString& m) { funcoes::Alerta(m); };
    escolherArquivo = [this](const QString& titulo, const QString& filtro) {
        return QFileDialog::getOpenFileName(this, titulo, QCoreApplication::applicationDirPath(), filtro);
    };
    escolherPasta = [this](const QString& titulo, const QString& inicio) {
        return QFileDialog::getExistingDirectory(this, titulo, inicio);
    };
    setObjectName(QStringLiteral("paginas"));
    std::map<QString, QTabWidget*> internas;
    for (const Pagina& p : editor_.Paginas()) {
        auto* area = new QScrollArea(this);
        area->setWidgetResizable(true);
        auto* corpo = new QWidget(area);
        auto* f = new QFormLayout(corpo);
        const QString t = p.Tabela();
        // The address of each link goes into itens_ and into the lambdas made by criar. The
        // editor's pages must therefore stay alive and unmoved for as long as this widget exists.
        for (const Ligacao& l : p.campos) {
            QWidget* c = criar(t, l, corpo);
            QWidget* linha = c;
            if (l.dica) {
                // the caption stays the field's; the line beside it tells boxes of one caption apart
                c->setToolTip(QString::fromUtf8(l.dica));
                linha = new QWidget(corpo);
                auto* h = new QHBoxLayout(linha);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(c);
                auto* dica = new QLabel(QString::fromUtf8(l.dica), linha);
                dica->setObjectName(QStringLiteral("dica_") + nomeCampo(t, l));
                dica->setWordWrap(true);
                dica->setEnabled(false);
                h->addWidget(dica, 1);
            }
            // A check box already carries its caption, so its row gets no label beside it.
            if (l.controle == Controle::Marca) f->addRow(linha);
            else f->addRow(l.Legenda(), linha);
            // A column may be shown by more than one control. The first is "table.column#0", the
            // next "table.column#1", in page order, and Campo finds them by that number.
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
        formularios_[p.Titulo()] = f;
        paginas_[p.Titulo()] = area;
        // Only the first slash splits the title: "A/B" is page "B" inside tab "A", "A/B/C" is page
        // "B/C" inside "A", and a title without a slash is a tab of its own.
        const QString externa = p.Titulo().section(QLatin1Char('/'), 0, 0);
        const QString interna = p.Titulo().section(QLatin1Char('/'), 1);
        if (interna.isEmpty()) {
            addTab(area, p.Titulo());
            continue;
        }
        // A reference into the map, so creating the inner tab widget below also records it, and
        // later pages with the same first part join it.
        QTabWidget*& dentroDe = internas[externa];
        if (!dentroDe) {
            dentroDe = new QTabWidget(this);
            dentroDe->setObjectName(externa);
            dentroDe->setTabPosition(QTabWidget::South);
            addTab(dentroDe, externa);
        }
        dentroDe->addTab(area, interna);
    }
    // Last, because it fills and enables the controls by walking itens_, which is complete only
    // now.
    Atualizar();
}

QFormLayout* PaginasParametros::Formulario(const QString& titulo) const
{
    const auto it = formularios_.find(titulo);
    return it == formularios_.end() ? nullptr : it->second;
}

QWidget* PaginasParametros::Aba(const QString& titulo) const
{
    const auto it = paginas_.find(titulo);
    return it == paginas_.end() ? nullptr : it->second;
}

// Hands the waiting texts straight to the editor instead of through definir, so no message opens
// midway and the refresh runs once at the end. All fields are tried even after a refusal; the
// first refusal is returned, and an empty text means that none was refused.
QString PaginasParametros::Recolher()
{
    QString primeira;
    for (const Item& i : itens_) {
        const Ligacao& l = *i.ligacao;
        QLineEdit* e = nullptr;
        switch (l.controle) {
        case Controle::Texto:
        case Controle::Digitos:
        case Controle::Inteiro:
        case Controle::Codigo:
        case Controle::Senha:
        case Controle::Arquivo:
        case Controle::Pasta:
        case Controle::Mascara:
        case Controle::Telefone:
        case Controle::Maiusculas: e = dentro<QLineEdit>(i.campo); break;
        // The remaining kinds hand over their value as it changes or is picked, and have no typed
        // text waiting here.
        default: break;
        }
        if (!e || !i.campo->isEnabled()) continue;
        // Only what was typed over what the field was shown with (a masked field shows a stored
        // value with its punctuation; a secret's field is empty unless retyped).
        const QString texto = e->text();
        // "mostrado" is the text as the field itself gave it back after being filled, so mask
        // punctuation is not mistaken for typing. A secret never gets this property, and its empty
        // field compares equal to an empty text.
        if (texto == e->property("mostrado").toString()) continue;
        const QString recusa = editor_.Definir(i.tabela, l, l.controle == Controle::Inteiro && texto.isEmpty() ? QVariant() : QVariant(texto));
        e->setModified(false);
        // Forgetting the remembered value makes the refresh below rewrite the field, so a refused
        // text gives way to the editor's value.
        if (l.controle != Controle::Senha) e->setProperty("valor", QVariant());
        if (primeira.isEmpty()) primeira = recusa;
    }
    Atualizar();
    return primeira;
}

QWidget* PaginasParametros::Campo(const QString& tabela, const QString& coluna, int n) const
{
    // The request is put in lower case but the stored keys are not, so a control is found only if
    // its table and column come in lower case from the link.
    const auto it = porNome_.find(tabela.toLower() + QLatin1Char('.') + coluna.toLower() + QLatin1Char('#') + QString::number(n));
    return it == porNome_.end() ? nullptr : it->second;
}

// The kind of control decides the widget, and mostrar casts back by the same kind without
// checking. A change to what a case builds here must be matched there. Some cases return a box
// around the real editor, and that box is what definir and itens_ receive.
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
    case Controle::Modelo:
    case Controle::Usuario: {
        auto* c = new QComboBox(pai);
        c->addItems(editor_.Itens(l));
        // The wheel scrolls the page over a list the user has not entered: a setting never changes
        // on its way past; a list being edited takes the wheel as usual.
        c->setFocusPolicy(Qt::StrongFocus);
        c->installEventFilter(new RodaParaAPagina(c));
        connect(c, &QComboBox::currentIndexChanged, this, [this, tabela, &l, c](int i) {
            // Index -1 means that nothing is selected, which is how an empty value is shown, and
            // it is not sent as a choice. The editor receives the text, not the position.
            if (i >= 0) definir(tabela, l, c->currentText(), c);
        });
        campo = c;
        break;
    }
    case Controle::Bits: {
        auto* caixa = new QWidget(pai);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        for (const QString& legenda : l.Itens()) {
            auto* b = new QCheckBox(legenda, caixa);
            b->setProperty("bit", l.ValorDaLegenda(legenda).toInt());
            h->addWidget(b);
            connect(b, &QCheckBox::toggled, this, [this, tabela, &l, caixa] {
                // The value is rebuilt from all the boxes at each click: with the boxes worth 1
                // and 4 checked it is 5, and unchecking the 1 leaves 4.
                int soma = 0;
                for (QCheckBox* x : caixa->findChildren<QCheckBox*>())
                    if (x->isChecked()) soma |= x->property("bit").toInt();
                definir(tabela, l, soma, caixa);
            });
        }
        h->addStretch();
        campo = caixa;
        break;
    }
    case Controle::Memo: {
        auto* c = new QPlainTextEdit(pai);
        c->setTabChangesFocus(true);
        c->setMaximumHeight(80);
        connect(c, &QPlainTextEdit::textChanged, this, [this, tabela, &l, c] {
            QString s = c->toPlainText();
            // The widget itself has no length limit, so a longer text is cut before it goes to the
            // editor; the refresh in definir then shows what the editor holds.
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
        // An image's field shows only a marker, not a value, so it is read-only and its text is
        // never handed to the editor; the button is the way to change it.
        if (l.controle == Controle::Imagem) e->setReadOnly(true);
        else
            connect(e, &QLineEdit::editingFinished, this, [this, tabela, &l, e, caixa] { definir(tabela, l, e->text(), caixa); });
        connect(b, &QToolButton::clicked, this, [this, tabela, &l, e, caixa] {
            if (l.controle == Controle::Pasta) {
                const QString inicio = e->text().isEmpty() ? QCoreApplication::applicationDirPath() : e->text();
                const QString d = escolherPasta ? escolherPasta(l.Legenda(), inicio) : QString();
                if (!d.isEmpty()) definir(tabela, l, d, caixa);
                return;
            }
            const QString titulo = l.titulo                              ? QString::fromUtf8(l.titulo)
                                   : l.controle == Controle::Imagem ? QStringLiteral("Selecione o Logo")
                                                                    : QStringLiteral("Selecione o audio desejado");
            const QString a = escolherArquivo ? escolherArquivo(titulo, FiltroDeArquivos(QString::fromUtf8(l.itens ? l.itens : "")))
                                              : QString();
            if (a.isEmpty()) return;
            // An image is stored as the bytes of the file, while the other kinds store the path.
            // An unreadable file leaves the setting untouched.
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
        // The filter sits on the line edit, so F6 works while the cursor is in it, read-only or
        // not.
        if (l.controle != Controle::Pasta) new AcaoEmEvento(e, &AcaoEmEvento::TeclaF6, [b] { b->click(); });
        campo = caixa;
        break;
    }
    default: {
        auto* c = new QLineEdit(pai);
        if (l.tamanho > 0) c->setMaxLength(l.tamanho);
        // no length of its own: the column's (a code read into a text field keeps to it, the save
        // is never refused by the server for a text too long); a secret is stored sealed, longer
        if (l.tamanho == 0 && l.controle != Controle::Senha && l.codificacao == Codificacao::Direto)
            if (const funcoes::LimiteColuna lim = funcoes::LimiteDe(editor_.Banco(), tabela, l.Coluna());
                lim.tipo == funcoes::LimiteColuna::Tipo::Texto && lim.tamanho > 0)
                c->setMaxLength(lim.tamanho);
        if (l.controle == Controle::Digitos)
            c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), c));
        if (l.controle == Controle::Inteiro) c->setValidator(new QIntValidator(c));
        if (l.controle == Controle::Senha) c->setEchoMode(QLineEdit::Password);
        if (l.controle == Controle::Mascara && l.itens) c->setInputMask(QString::fromUtf8(l.itens));
        if (l.controle == Controle::Telefone) {
            c->setValidator(new ValidadorTelefone(c));
            c->setMaxLength(14);
        }
        if (l.controle == Controle::Maiusculas)
            connect(c, &QLineEdit::textEdited, c, [c](const QString& t) {
                if (t == t.toUpper()) return;
                // setText raises no textEdited, so this does not call itself, but it clears the
                // modified flag and moves the cursor to the end. Without the flag set again,
                // editingFinished would pass over the typed text.
                const int pos = c->cursorPosition();
                c->setText(t.toUpper());
                c->setModified(true);
                c->setCursorPosition(pos);
            });
        connect(c, &QLineEdit::editingFinished, this, [this, tabela, &l, c] {
            if (!c->isModified()) return;
            // Cleared before definir, because a refusal opens a message that takes the focus, and
            // losing the focus ends the editing again; the same text would be sent twice.
            c->setModified(false);
            const QVariant v = l.controle == Controle::Inteiro && c->text().isEmpty() ? QVariant() : QVariant(c->text());
            definir(tabela, l, v, c);
        });
        if (l.controle == Controle::Codigo && l.itens) {
            c->setToolTip(QStringLiteral("[F6] - Pesquisar"));
            new AcaoEmEvento(c, &AcaoEmEvento::TeclaF6, [this, tabela, &l, c] {
                if (!c->isEnabled() || !pesquisarCodigo) return;
                const std::optional<QString> codigo = pesquisarCodigo(QString::fromUtf8(l.itens));
                if (!codigo) return;
                c->setText(*codigo);
                // The chosen code is sent by the next line; left unmodified, the field does not
                // send it again when the focus leaves.
                c->setModified(false);
                definir(tabela, l, *codigo, c);
            });
        }
        campo = c;
    }
    }
    // On a control with a button or several boxes, the column's name goes to the outer box, not to
    // the editor inside.
    campo->setObjectName(l.Coluna());
    return campo;
}

void PaginasParametros::definir(const QString& tabela, const Ligacao& l, const QVariant& v, QWidget* campo)
{
    // Atualizar blocks the signals of the outer control only. Editors inside a box still report
    // the values written to them, and this test keeps those from returning to the editor as edits.
    if (atualizando_) return;
    const QString recusa = editor_.Definir(tabela, l, v);
    // The field shows the editor's value again (a refused code is cleared).
    if (QLineEdit* e = dentro<QLineEdit>(campo)) e->setProperty("valor", QVariant());
    // All controls are refreshed, since one setting can change another's value or whether it is
    // enabled. The message comes afterwards, over fields that already show the outcome.
    Atualizar();
    if (!recusa.isEmpty()) {
        if (avisar) avisar(recusa);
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
    case Controle::Modelo:
    case Controle::Usuario: {
        auto* c = static_cast<QComboBox*>(campo);
        const QString s = v.toString();
        if (!s.isEmpty() && c->findText(s) < 0) c->addItem(s);  // a stored value the list no longer offers
        c->setCurrentIndex(s.isEmpty() ? -1 : c->findText(s));
        return;
    }
    case Controle::Bits:
        for (QCheckBox* x : campo->findChildren<QCheckBox*>()) {
            const QSignalBlocker b(x);
            // A box is checked when its bit is in the value: with 5, the boxes worth 1 and 4 are
            // checked and the one worth 2 is not.
            x->setChecked(v.toInt() & x->property("bit").toInt());
        }
        return;
    case Controle::Memo: {
        auto* c = static_cast<QPlainTextEdit*>(campo);
        // Rewriting the same text would send the cursor to the start and lose the undo history at
        // each key typed, since every change leads back here.
        if (c->toPlainText() != v.toString()) c->setPlainText(v.toString());
        return;
    }
    case Controle::Valor: {
        auto* e = dentro<funcoes::EditorValor>(campo);
        // An empty value clears the field, so an amount never filled in stays distinct from zero.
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
        // The stored secret is not written to the field; the asterisks tell only that there is
        // one, and a text being typed stays.
        e->setPlaceholderText(editor_.SegredoGuardado(tabela, l.Coluna()) ? QStringLiteral("********") : QString());
        return;
    }
    default: {
        // A text typed and not yet taken stays until the editor's value itself changes.
        QLineEdit* e = dentro<QLineEdit>(campo);
        // "valor" is the editor's value when the field was last filled. While it is unchanged, a
        // refresh caused by another control leaves the typing here alone.
        const QVariant antes = e->property("valor");
        if (antes.isValid() && antes.toString() == v.toString()) return;
        e->setText(v.toString());
        e->setModified(false);
        e->setProperty("valor", v.toString());
        // Read back from the field and not from v, because an input mask or a length limit may
        // change the text on its way in.
        e->setProperty("mostrado", e->text());
    }
    }
}

// Drops the remembered values so that the plain text fields are filled again from the editor, even
// over typing not yet taken, which Atualizar alone would keep.
void PaginasParametros::Reexibir()
{
    for (const Item& i : itens_)
        if (QLineEdit* e = dentro<QLineEdit>(i.campo)) e->setProperty("valor", QVariant());
    Atualizar();
}

void PaginasParametros::Atualizar()
{
    atualizando_ = true;
    for (const Item& i : itens_) {
        const QSignalBlocker b(i.campo);
        mostrar(i.tabela, *i.ligacao, i.campo);
        // Asked again at each refresh, so a field is enabled or disabled as soon as the setting it
        // depends on changes.
        i.campo->setEnabled(editor_.Habilitado(i.tabela, i.ligacao->Coluna()));
    }
    atualizando_ = false;
}


}  // namespace parametros
