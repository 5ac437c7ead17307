#include "shell/principal/ui/frmlogin.h"
#include "shell/funcoes_sql.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/segredos.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/menu/menu.h"
#include "shell/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPixmap>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <map>

namespace shell {

namespace {

// Enter in a field goes on to the next one instead of pressing the dialog's button: in the login
// an empty password counted as a failed try (three end the program), in the password change the
// empty confirmation was refused as not matching.
class EnterSegue : public QObject {
public:
    EnterSegue(QLineEdit* campo, QWidget* proximo) : QObject(campo), proximo_(proximo) { campo->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                proximo_->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* proximo_;
};

const funcoes::Incerteza kIncertezaTrocaSenha{
    QStringLiteral("a senha era trocada"), QStringLiteral("a senha nova ficou valendo"),
    QStringLiteral("com qual das duas o sistema entra"), QStringLiteral("trocar a senha de novo"),
    QStringLiteral("Ao entrar de novo, use a senha nova; se ela for recusada, a anterior ainda vale.")};

}  // namespace

QString& ImagemTopoLogin()
{
    static QString caminho;
    return caminho;
}

FrmLogin::FrmLogin(platform::ControleAcesso& uc, QWidget* parent) : QDialog(parent), uc_(uc)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    auto* f = new QFormLayout(this);
    const QPixmap topo(ImagemTopoLogin());
    if (!ImagemTopoLogin().isEmpty() && !topo.isNull()) {
        auto* imagem = new QLabel(this);
        imagem->setObjectName(QStringLiteral("ImagemTopo"));
        imagem->setPixmap(topo.scaledToWidth(std::min(topo.width(), 360), Qt::SmoothTransformation));
        imagem->setAlignment(Qt::AlignCenter);
        f->addRow(imagem);
    }
    login_ = new QLineEdit(this);
    login_->setObjectName(QStringLiteral("EdtLogin"));
    senha_ = new QLineEdit(this);
    senha_->setObjectName(QStringLiteral("EdtSenha"));
    senha_->setEchoMode(QLineEdit::Password);
    mensagem_ = new QLabel(this);
    new EnterSegue(login_, senha_);
    f->addRow(QStringLiteral("Usuário:"), login_);
    f->addRow(QStringLiteral("Senha:"), senha_);
    f->addRow(mensagem_);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Entrar"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Sair"));
    f->addRow(b);
    connect(b, &QDialogButtonBox::accepted, this, &FrmLogin::Confirmar);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FrmLogin::Confirmar()
{
    using platform::ResultadoLogin;
    // No password typed (Enter pressed again behind a refused one): not a try, which would count
    // towards the three and the user's lock; what was said of the last one stays.
    if (senha_->text().isEmpty()) {
        if (mensagem_->text().isEmpty()) mensagem_->setText(QStringLiteral("Informe a senha."));
        senha_->setFocus();
        return;
    }
    const ResultadoLogin r = uc_.Entrar(login_->text(), senha_->text());
    senha_->clear();
    switch (r) {
    case ResultadoLogin::Aceito:
        if (!uc_.AvisoTentativas().isEmpty()) funcoes::Aviso(uc_.AvisoTentativas());
        accept();
        return;
    case ResultadoLogin::Esgotado:
        esgotado_ = true;
        funcoes::Alerta(QStringLiteral("Número de tentativas de login esgotado. O sistema será encerrado."));
        reject();
        return;
    case ResultadoLogin::Inativo: mensagem_->setText(QStringLiteral("Usuário inativo.")); break;
    case ResultadoLogin::Expirado: mensagem_->setText(QStringLiteral("O acesso deste usuário expirou.")); break;
    case ResultadoLogin::SenhaRedefinir:
        mensagem_->setText(QStringLiteral("A senha deste usuário precisa ser redefinida por um administrador."));
        break;
    case ResultadoLogin::Invalido: mensagem_->setText(QStringLiteral("Usuário ou senha inválidos.")); break;
    case ResultadoLogin::Bloqueado: mensagem_->setText(uc_.MensagemBloqueio()); break;
    }
    senha_->setFocus();
}

bool TrocarSenha(platform::ControleAcesso& uc, bool obrigatoria, QWidget* parent)
{
    for (;;) {
        QDialog d(parent);
        d.setObjectName(QStringLiteral("FrmTrocaSenha"));
        d.setWindowTitle(QStringLiteral("Troca de senha"));
        auto* f = new QFormLayout(&d);
        if (obrigatoria) f->addRow(new QLabel(QStringLiteral("Escolha uma nova senha para continuar."), &d));
        auto* nova = new QLineEdit(&d);
        auto* conf = new QLineEdit(&d);
        nova->setObjectName(QStringLiteral("EdtNovaSenha"));
        conf->setObjectName(QStringLiteral("EdtConfirmaSenha"));
        nova->setEchoMode(QLineEdit::Password);
        conf->setEchoMode(QLineEdit::Password);
        new EnterSegue(nova, conf);
        f->addRow(QStringLiteral("Nova senha:"), nova);
        f->addRow(QStringLiteral("Confirme:"), conf);
        auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        f->addRow(b);
        QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        if (d.exec() != QDialog::Accepted) return false;
        if (nova->text().size() < 6) {
            funcoes::Alerta(QStringLiteral("A senha deve ter pelo menos 6 caracteres."));
            continue;
        }
        if (nova->text() != conf->text()) {
            funcoes::Alerta(QStringLiteral("As senhas digitadas não conferem."));
            continue;
        }
        try {
            // in a transaction of its own, whose number says, when the commit's answer is lost on
            // the way, whether the new password stands
            uc.TrocarSenha(nova->text(), [&uc](const std::function<void()>& escrever) {
                funcoes::EmTransacaoConferidaPeloNumero(uc.Conexao(), escrever);
            });
        } catch (const std::exception& e) {
            if (funcoes::DesfechoIncerto(e)) {
                // the connection could not be made again: the user learns which password to try
                funcoes::Erro(funcoes::MensagemFalhaGravacao(e, QString(), kIncertezaTrocaSenha));
                return false;
            }
            // not chosen: asked again (on the connection made again, when it fell), and a forced
            // change given up logs the user out (the login never lets one in with the password that
            // had to change)
            funcoes::Erro(QStringLiteral("A senha não foi trocada.\r") + funcoes::MensagemErroUsuario(e));
            funcoes::ConexaoDeVolta(uc.Conexao());
            continue;
        }
        return true;
    }
}

bool LoginAutomatico(platform::ControleAcesso& uc, const ConjuntoParametros& p)
{
    if (!p.Logico(QStringLiteral("AUTOLOGIN"))) return false;
    QString senha;
    try {
        senha = platform::Segredos::revelar(p.Texto(QStringLiteral("AUTOLOGIN_USERSENHA")));
    } catch (const std::exception&) {
        return false;
    }
    // A failed automatic try does not count against the user's three at the dialog.
    try {
        platform::ControleAcesso tentativa(uc.Conexao());
        if (!tentativa.VerificaUsuario(p.Texto(QStringLiteral("AUTOLOGIN_USERLOGIN")), senha)) return false;
        return uc.Entrar(p.Texto(QStringLiteral("AUTOLOGIN_USERLOGIN")), senha) == platform::ResultadoLogin::Aceito;
    } catch (const std::exception&) {
        // (a connection fallen at the start): the dialog follows, where the failure is told and the
        // user tries again
        if (uc.Logado()) uc.Logoff();
        return false;
    }
}

bool ExecutarLogin(platform::ControleAcesso& uc, QWidget* parent)
{
    FrmLogin f(uc, parent);
    if (funcoes::ExecutarModal(f) != QDialog::Accepted) return false;
    if (uc.TrocaSenhaObrigatoria() && !TrocarSenha(uc, true, parent)) {
        uc.Logoff();
        return false;
    }
    return true;
}

struct TFrmSenha::Estado {
    UFuncoesUsuarios::ValidacaoGerente v;
};

TFrmSenha::TFrmSenha(QWidget* parent) : QDialog(parent), estado_(new Estado)
{
    setObjectName(QStringLiteral("FrmSenha"));
    setWindowTitle(QStringLiteral("Senha"));
    setFixedSize(400, 239);
    auto* l = new QVBoxLayout(this);
    auto* topo = new QLabel(QStringLiteral("SENHA GERENTE"), this);
    topo->setStyleSheet(QStringLiteral("background:#CBEC13; font-weight:bold; padding:8px"));
    l->addWidget(topo);
    auto* f = new QFormLayout;
    USUARIO_PK = new QLineEdit(this);
    USUARIO_PK->setObjectName(QStringLiteral("USUARIO_PK"));
    SENHA_PK = new QLineEdit(this);
    SENHA_PK->setObjectName(QStringLiteral("SENHA_PK"));
    SENHA_PK->setEchoMode(QLineEdit::Password);
    // Enter after the login goes on to the password instead of pressing OK with none, which took
    // one of the three tries
    new EnterSegue(USUARIO_PK, SENHA_PK);
    f->addRow(QStringLiteral("USUÁRIO"), USUARIO_PK);
    f->addRow(QStringLiteral("SENHA"), SENHA_PK);
    l->addLayout(f);
    auto* h = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setToolTip(QStringLiteral("Confirmar!"));
    auto* c = new QPushButton(QStringLiteral("Cancelar"), this);
    c->setObjectName(QStringLiteral("cxButton1"));
    c->setToolTip(QStringLiteral("Cancelar!"));
    h->addWidget(ok);
    h->addWidget(c);
    l->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &TFrmSenha::OKClick);
    connect(c, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QObject::destroyed, [e = estado_] { delete e; });
    USUARIO_PK->setFocus();
}

int TFrmSenha::Tentativas() const { return estado_->v.Tentativas; }

void TFrmSenha::OKClick()
{
    using V = UFuncoesUsuarios::ValidacaoGerente;
    // no password typed is no try
    if (SENHA_PK->text().isEmpty()) {
        SENHA_PK->setFocus();
        return;
    }
    const V::Resultado r = estado_->v.Confirmar(USUARIO_PK->text(), SENHA_PK->text());
    const QString invalido = estado_->v.Bloqueio.isEmpty() ? QStringLiteral("Senha ou Usuário inválido !") : estado_->v.Bloqueio;
    switch (r) {
    case V::Liberado: accept(); return;
    case V::SemPermissao:
        funcoes::Alerta(QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoGerente) + QLatin1Char('\r') +
                        QString::fromUtf8(UFuncoesUsuarios::kOndeMarcarGerente));
        reject();
        return;
    case V::Invalido:
        funcoes::Alerta(invalido);
        USUARIO_PK->setFocus();
        return;
    case V::Esgotado:
        funcoes::Alerta(invalido);
        funcoes::Alerta(QStringLiteral("Numeros de tentativas esgotado!"));
        reject();
        return;
    }
}

FrmUsuarios::FrmUsuarios(platform::ControleAcesso& uc, bool perfis, QWidget* parent) : QDialog(parent)
{
    setObjectName(perfis ? QStringLiteral("FrmPerfilUsuarios") : QStringLiteral("FrmCadastroUsuarios"));
    setWindowTitle(perfis ? QStringLiteral("Perfil De Usuários") : QStringLiteral("Cadastro De Usuários"));
    resize(820, 600);
    auto* h = new QHBoxLayout(this);
    auto* lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("Lista"));
    h->addWidget(lista, 1);
    auto* direita = new QVBoxLayout;
    h->addLayout(direita, 2);
    auto* f = new QFormLayout;
    auto* login = new QLineEdit(this);
    auto* nome = new QLineEdit(this);
    auto* senha = new QLineEdit(this);
    senha->setEchoMode(QLineEdit::Password);
    auto* priv = new QCheckBox(QStringLiteral("Privilegiado (todos os direitos)"), this);
    auto* inativo = new QCheckBox(QStringLiteral("Inativo"), this);
    // a manager releases what a cashier may not do (discounts, removals, reversals)
    auto* gerente = new QCheckBox(QStringLiteral("Gerente (libera descontos, exclusões e estornos)"), this);
    gerente->setObjectName(QStringLiteral("Gerente"));
    priv->setObjectName(QStringLiteral("Privilegiado"));
    login->setObjectName(QStringLiteral("Login"));
    nome->setObjectName(QStringLiteral("Nome"));
    senha->setObjectName(QStringLiteral("Senha"));
    auto* perfil = new QComboBox(this);
    if (!perfis) {
        f->addRow(QStringLiteral("Login:"), login);
        f->addRow(QStringLiteral("Senha (em branco: não muda):"), senha);
        f->addRow(QStringLiteral("Perfil:"), perfil);
        f->addRow(priv);
        f->addRow(gerente);
        f->addRow(inativo);
    } else {
        // a profile has a name alone: the user's fields, in no row, would show over the list and
        // take the keys typed on from it
        for (QWidget* w : std::initializer_list<QWidget*>{login, senha, perfil, priv, gerente, inativo}) w->hide();
    }
    f->addRow(QStringLiteral("Nome:"), nome);
    direita->addLayout(f);
    auto* arvore = new QTreeWidget(this);
    arvore->setObjectName(QStringLiteral("Direitos"));
    arvore->setHeaderLabel(QStringLiteral("Direitos"));
    direita->addWidget(arvore, 1);
    // The rights tree: every menu entry under its parent, then the extra rights by group.
    std::map<QString, QTreeWidgetItem*> porComp;
    for (const LinhaMenu& m : MenuPrincipal()) {
        if (m.acao == QLatin1String("separador")) continue;
        auto* it = m.pai.isEmpty() ? new QTreeWidgetItem(arvore) : new QTreeWidgetItem(porComp[m.pai]);
        it->setText(0, QString(m.legenda).remove(QLatin1Char('&')));
        it->setData(0, Qt::UserRole, m.componente);
        it->setCheckState(0, Qt::Unchecked);
        porComp[m.componente] = it;
    }
    // The entries the station's business segment leaves out of the menu are left out here too (the
    // board's and the optician's "Ordem de Serviço" are two groups of one caption): hidden, their
    // stored rights kept as they are.
    EntradaVerificaMenus ramo;
    ramo.ramoAtividade = RamoAtividade();
    ramo.utilizarSat = ramo.utilizarNfce = true;
    for (const auto& [c, st] : VerificaMenus(MenuPrincipal(), ramo).itens)
        if (auto it = porComp.find(c); !st.visivel && it != porComp.end()) it->second->setHidden(true);
    std::map<QString, QTreeWidgetItem*> grupos;
    for (const DireitoExtra& d : DireitosExtras()) {
        auto*& g = grupos[d.grupo];
        if (!g) {
            g = new QTreeWidgetItem(arvore);
            g->setText(0, d.grupo);
        }
        auto* it = new QTreeWidgetItem(g);
        it->setText(0, d.legenda.trimmed());
        it->setData(0, Qt::UserRole, d.componente);
        it->setCheckState(0, Qt::Unchecked);
    }
    // A group's box stands for its entries: ticking it ticks them all, unticking clears them, and a
    // group with some of them ticked shows half-ticked (what it shows is what is stored).
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->childCount() > 0) {
            (*it)->setFlags((*it)->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            if ((*it)->data(0, Qt::CheckStateRole).isNull()) (*it)->setCheckState(0, Qt::Unchecked);
        }
    auto* botoes = new QHBoxLayout;
    auto* novo = new QPushButton(QStringLiteral("&Novo"), this);
    auto* salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(novo);
    botoes->addWidget(salvar);
    botoes->addWidget(fechar);
    direita->addLayout(botoes);

    auto carregarLista = [=, &uc] {
        lista->clear();
        perfil->clear();
        perfil->addItem(QStringLiteral("(nenhum)"), 0);
        for (const auto& p : uc.Usuarios(true)) perfil->addItem(p.nome, p.id);
        for (const auto& u : uc.Usuarios(perfis)) {
            auto* it = new QListWidgetItem(perfis ? u.nome : u.login, lista);
            it->setData(Qt::UserRole, u.id);
        }
    };
    auto marcar = [=](const QStringList& direitos) {
        QSet<QString> s;
        for (const QString& d : direitos) s.insert(d.toLower());
        // the entries decide: a group's state follows from its entries (set after it, in tree order)
        for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
            const QString c = (*it)->data(0, Qt::UserRole).toString();
            if ((*it)->childCount() == 0 && !c.isEmpty())
                (*it)->setCheckState(0, s.contains(c.toLower()) ? Qt::Checked : Qt::Unchecked);
        }
    };
    auto idAtual = std::make_shared<int>(0);
    // the user as the window showed him: what the save changes is told from it
    struct Mostrado {
        platform::UsuarioAcesso usuario;
        QStringList direitos;
        bool gerente = false;
    };
    auto mostrado = std::make_shared<Mostrado>();
    connect(lista, &QListWidget::currentItemChanged, this, [=, &uc](QListWidgetItem* it) {
        *idAtual = it ? it->data(Qt::UserRole).toInt() : 0;
        const auto u = uc.Usuario(*idAtual);
        login->setText(u ? u->login : QString());
        nome->setText(u ? u->nome : QString());
        priv->setChecked(u && u->privilegiado);
        gerente->setChecked(u && (u->privilegiado || UFuncoesUsuarios::GerenteMarcado(uc.Conexao(), u->id)));
        inativo->setChecked(u && u->inativo);
        perfil->setCurrentIndex(std::max(0, perfil->findData(u ? u->idPerfil : 0)));
        senha->clear();
        const QStringList direitos = u ? uc.Direitos(u->id) : QStringList();
        marcar(direitos);
        *mostrado = {u.value_or(platform::UsuarioAcesso()), direitos, gerente->isChecked()};
    });
    // a privileged user is always a manager
    connect(priv, &QCheckBox::toggled, this, [=](bool p) {
        if (p) gerente->setChecked(true);
        gerente->setEnabled(!p);
    });
    connect(novo, &QPushButton::clicked, this, [=] {
        lista->setCurrentItem(nullptr);
        gerente->setChecked(false);
        *idAtual = 0;
        login->clear();
        nome->clear();
        senha->clear();
        marcar({});
        // the new one is typed at once: its login, or a profile's name
        (perfis ? nome : login)->setFocus();
    });
    connect(salvar, &QPushButton::clicked, this, [=, &uc] {
        if (!perfis && login->text().trimmed().isEmpty()) {
            funcoes::Alerta(QStringLiteral("Informe o login do usuário."));
            return;
        }
        if (perfis && nome->text().trimmed().isEmpty()) {
            funcoes::Alerta(QStringLiteral("Informe o nome do perfil."));
            return;
        }
        const std::optional<platform::UsuarioAcesso> gravado = uc.Usuario(*idAtual);
        if (*idAtual != 0 && !gravado) {
            funcoes::Alerta(perfis ? QStringLiteral("Este perfil foi excluído em outra estação: nada foi gravado.")
                                   : QStringLiteral("Este usuário foi excluído em outra estação: nada foi gravado."));
            carregarLista();
            return;
        }
        platform::UsuarioAcesso u = gravado.value_or(platform::UsuarioAcesso());
        u.id = *idAtual;
        u.perfil = perfis;
        u.login = perfis ? nome->text().trimmed() : login->text().trimmed();
        u.nome = nome->text().trimmed();
        u.privilegiado = !perfis && priv->isChecked();
        u.inativo = !perfis && inativo->isChecked();
        u.idPerfil = perfis ? 0 : perfil->currentData().toInt();
        // every ticked entry, and the groups that hold one (a half-ticked group is shown as open)
        QStringList d;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if ((*it)->checkState(0) != Qt::Unchecked && !(*it)->data(0, Qt::UserRole).toString().isEmpty())
                d << (*it)->data(0, Qt::UserRole).toString();
        // another station's changes since the window showed the user stay, under the window's own
        const bool existente = *idAtual != 0;
        if (existente) {
            u = UFuncoesUsuarios::MesclarUsuario(mostrado->usuario, u, *gravado);
            d = UFuncoesUsuarios::MesclarDireitos(mostrado->direitos, d, uc.Direitos(*idAtual));
        }
        // Leaving is the owner's to grant, but a profile without it keeps its users at the counter
        // until the program is closed: the owner is told before it is stored so.
        if (perfis && !d.contains(QStringLiteral("Logoff"), Qt::CaseInsensitive) &&
            !funcoes::Pergunta(QString::fromUtf8(kPerfilSemLogoff)))
            return;
        std::optional<int> salvo;
        try {
            const int id = uc.SalvarUsuario(u);
            // A new user, or a password typed by the administrator, must be changed at the next login.
            if (!perfis && !senha->text().isEmpty()) uc.DefinirSenha(id, senha->text(), true);
            uc.DefinirDireitos(id, d);
            // a privileged user is a manager already: its salespeople are left as they are
            if (!perfis && !u.privilegiado && (!existente || gerente->isChecked() != mostrado->gerente))
                UFuncoesUsuarios::DefinirUsuarioGerente(uc, id, u.nome, u.login, gerente->isChecked());
            *idAtual = id;
            salvo = id;
            funcoes::Aviso(QStringLiteral("Dados gravados com sucesso!"));
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
        carregarLista();
        // the saved user shown again as stored: the next save is told from it
        if (salvo)
            for (int i = 0; i < lista->count(); ++i)
                if (lista->item(i)->data(Qt::UserRole).toInt() == *salvo) lista->setCurrentRow(i);
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    carregarLista();
}

FrmLogSistema::FrmLogSistema(platform::ControleAcesso& uc, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLogSistema"));
    setWindowTitle(QStringLiteral("Log Do Sistema"));
    resize(800, 500);
    auto* l = new QVBoxLayout(this);
    auto* t = new QTableView(this);
    t->setModel(UFuncoesUsuarios::ModeloLogSistema(uc.Conexao(), t));
    t->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(t);
}

}  // namespace shell
