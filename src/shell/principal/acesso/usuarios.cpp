/*
 * Decides who counts as a manager and carries the releases a manager gives to someone without the
 * right. Iniciar must come first, as it sets the access control and connection used by the
 * functions that take none. VerificaPermissaoUsuario asks for a release when the user lacks a
 * right and leaves it pending in UltimaLiberacao; RegistrarLiberacao, often through
 * LiberacaoDaAcao, writes it to the manager log. The dialogs' logic checks a login and password or
 * a seller's identification number, and leaves the manager's name in usuario_gerente.
 */
#include "shell/principal/acesso/usuarios.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/segredos.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/menu/menu.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <mutex>

namespace UFuncoesUsuarios {
namespace {

// Borrowed, and null until Iniciar; the functions below test it and then refuse or do nothing.
platform::ControleAcesso* g_uc = nullptr;
QSqlDatabase g_db;

// The wrong attempts of one login at one station: `n` counts them since the last success or pause,
// and `ate` is when the current pause ends (invalid: none).
struct Falhas {
    int n = 0;
    QDateTime ate;
};
// Keyed "login|station" with the login in lower case. It lives in memory only, so the counts last
// as long as the process.
std::map<QString, Falhas> g_falhas;

// The user row u is active and its account has not ended, as the database's own sessions judge it.
constexpr const char* kUsuarioAtivo =
    "COALESCE(u.UCInative, 0) = 0 AND (u.UCUserExpired IS NULL OR u.UCUserExpired >= CURRENT_DATE)";

// the access tables are the access component's, made at its first start
bool comUsuarios(QSqlDatabase db)
{
    return !funcoes::ValorSQL(QStringLiteral("SELECT to_regclass('uctabusers')::text"), {}, db).isNull();
}

// Up to 18 digits, so that toLongLong cannot overflow on an accepted number.
bool numerico(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,18}$"));
    return re.match(s.trimmed()).hasMatch();
}

}  // namespace

void Iniciar(platform::ControleAcesso* uc, QSqlDatabase db)
{
    g_uc = uc;
    g_db = db;
}

QSqlDatabase Conexao() { return g_db; }

// The login of the manager who gave the last release: the confirmations write it, and
// VerificaPermissaoUsuario clears it before asking and copies it into the pending release.
QString& usuario_gerente()
{
    static QString s;
    return s;
}

std::optional<platform::SessaoUsuario>& sessao_gerente()
{
    static std::optional<platform::SessaoUsuario> s;
    return s;
}

std::optional<platform::SessaoUsuario> SessaoAtual()
{
    return g_uc ? g_uc->Sessao() : std::nullopt;
}

// Before the access tables exist only the seller's mark can count. Afterwards the user must also
// be active, and being privileged does as well as the mark.
bool UsuarioGerente(QSqlDatabase db, int idUsuario)
{
    if (!comUsuarios(db))
        return funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM vendedores WHERE UCUSERID = :pIDUSER AND "
                                                "gerente = 'S')"),
                                 {{QStringLiteral(":pIDUSER"), idUsuario}}, db)
            .toBool();
    // A user switched off or whose account ended (on another station, while this one is logged in)
    // releases nothing, as the rights refuse him.
    return funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM UCTabUsers u WHERE u.UCIdUser = :pIDUSER AND ") +
                                 QLatin1String(kUsuarioAtivo) +
                                 QStringLiteral(" AND (COALESCE(u.UCPrivileged, false) OR EXISTS (SELECT 1 FROM vendedores v "
                                                "WHERE v.UCUSERID = u.UCIdUser AND v.gerente = 'S')))"),
                             {{QStringLiteral(":pIDUSER"), idUsuario}}, db)
        .toBool();
}

// The mark alone, as stored: unlike UsuarioGerente, it ignores privileged users and whether the
// account is active.
bool GerenteMarcado(QSqlDatabase db, int idUsuario)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM vendedores WHERE UCUSERID = :pIDUSER AND "
                                            "gerente = 'S')"),
                             {{QStringLiteral(":pIDUSER"), idUsuario}}, db)
        .toBool();
}

QAbstractItemModel* ModeloLogSistema(QSqlDatabase db, QObject* pai)
{
    auto* m = new QSqlQueryModel(pai);
    m->setQuery(QStringLiteral("SELECT l.DATA AS \"Data\", u.UCLogin AS \"Usuário\", l.MSG AS \"Mensagem\", l.NIVEL AS "
                               "\"Nível\" FROM UCLog l LEFT JOIN UCTabUsers u ON u.UCIdUser = l.IDUSER ORDER BY l.DATA DESC "
                               "LIMIT 5000"),
                db);
    return m;
}

bool EhGerente(const platform::SessaoUsuario& s, QSqlDatabase db) { return UsuarioGerente(db, s.Id()); }

void LiberarMarcaGerente(QSqlDatabase db, int linhas)
{
    if (g_uc) g_uc->LiberarMarcaGerente(db, linhas);
    // with no access control a protected database refuses the change itself
}

// Keeps the mark on the sellers linked to the user. Linked rows are updated where they differ;
// with none linked, marking creates a seller and unmarking has nothing to do. It all runs in one
// transaction, so the release of the mark and the change it allows go together.
void DefinirUsuarioGerente(const platform::ControleAcesso& uc, int idUsuario, const QString& nome, const QString& login,
                           bool gerente)
{
    QSqlDatabase db = uc.Conexao();
    funcoes::EmTransacao(db, [&] {
        const auto p = [](const char* n) { return QString::fromLatin1(n); };
        const QString marca = gerente ? p("S") : p("N");
        const funcoes::Parametros ps{{p(":pG"), marca}, {p(":pU"), idUsuario}};
        // the rows to change, asked of the database first (it checks the right of who marks)
        QSqlQuery q(db);
        // IS DISTINCT FROM also counts a null mark as different, which a plain <> would pass over.
        funcoes::Executa(q, p("SELECT COUNT(*), COUNT(*) FILTER (WHERE gerente IS DISTINCT FROM :pG) FROM vendedores "
                              "WHERE UCUSERID = :pU"),
                         ps);
        q.next();
        const int ligados = q.value(0).toInt();
        const int mudar = q.value(1).toInt();
        if (ligados > 0) {
            if (mudar == 0) return;
            // The release comes before the update and states how many rows will change; the update
            // repeats the counting condition so that the two numbers agree.
            uc.LiberarMarcaGerente(db, mudar);
            funcoes::ExecuteSQL(p("UPDATE vendedores SET gerente = :pG WHERE UCUSERID = :pU AND gerente IS DISTINCT FROM :pG"),
                                ps, db);
            return;
        }
        if (!gerente) return;
        uc.LiberarMarcaGerente(db, 1);
        // the salesperson's code is the next one, under the same lock as the registry's own codes
        const qint64 codigo = funcoes::ProximoCodigoTabela(p("vendedores"), p("codigo"), db);
        funcoes::ExecuteSQL(p("INSERT INTO vendedores (codigo, nome, login, UCUSERID, gerente) VALUES (:pC, :pN, :pL, :pU, 'S')"),
                            {{p(":pC"), codigo},
                             {p(":pN"), (nome.trimmed().isEmpty() ? login : nome).trimmed().toUpper().left(100)},
                             {p(":pL"), login.trimmed().left(15)},
                             {p(":pU"), idUsuario}},
                            db);
    });
}

// Starts from the stored user and puts over it only the fields changed in the window. If the
// window opened with the name "Ana" and left it so while another station stored "Anna", "Anna"
// stays; copying the whole window would undo that change.
platform::UsuarioAcesso MesclarUsuario(const platform::UsuarioAcesso& mostrado, const platform::UsuarioAcesso& janela,
                                       const platform::UsuarioAcesso& gravado)
{
    platform::UsuarioAcesso u = gravado;
    const auto mudado = [](auto& destino, const auto& antes, const auto& agora) {
        if (agora != antes) destino = agora;
    };
    mudado(u.login, mostrado.login, janela.login);
    mudado(u.nome, mostrado.nome, janela.nome);
    mudado(u.privilegiado, mostrado.privilegiado, janela.privilegiado);
    mudado(u.inativo, mostrado.inativo, janela.inativo);
    mudado(u.idPerfil, mostrado.idPerfil, janela.idPerfil);
    return u;
}

QStringList MesclarDireitos(const QStringList& mostrados, const QStringList& janela, const QStringList& gravados)
{
    // rights are names in any case
    const auto tem = [](const QStringList& l, const QString& d) { return l.contains(d, Qt::CaseInsensitive); };
    // Shown A, B; window A, C; stored A, B, D: B was unticked and goes, D was added elsewhere and
    // stays, C is new. The result is A, D, C, without duplicates.
    QStringList r;
    for (const QString& d : gravados)
        if ((!tem(mostrados, d) || tem(janela, d)) && !tem(r, d)) r << d;
    for (const QString& d : janela)
        if (!tem(mostrados, d) && !tem(r, d)) r << d;
    return r;
}

// Asks a manager to release the named action. While it is empty, an action the user has no right
// to is refused.
std::function<bool(const QString&)>& LiberacaoAcao()
{
    static std::function<bool(const QString&)> f;
    return f;
}

std::function<bool()>& DialogoGerente()
{
    static std::function<bool()> f;
    return f;
}

bool VerificaPermissaoUsuario(const QString& acao)
{
    // The user's own right needs no manager, so nothing becomes pending and nothing will be
    // logged.
    if (g_uc && g_uc->VerificaPermissaoUsuario(acao)) return true;
    // Cleared before asking, so that a refusal leaves no earlier manager or release to be taken
    // for this one.
    UltimaLiberacao().reset();
    usuario_gerente().clear();
    if (!LiberacaoAcao() || !LiberacaoAcao()(acao)) return false;
    // Grows with each release and starts at 1, which leaves 0 to mean "none yet" in
    // LiberacaoDaAcao.
    static quint64 serie = 0;
    UltimaLiberacao() = LiberacaoPendente{acao, usuario_gerente(), ++serie};
    return true;
}

// Holds one release at a time: a new one replaces one that was not logged.
std::optional<LiberacaoPendente>& UltimaLiberacao()
{
    static std::optional<LiberacaoPendente> l;
    return l;
}

// Looks first in the extra rights, giving "caption (group)", then in the menu, and falls back to
// the component name itself, so the log has a text for an unknown right too.
QString LegendaDireito(const QString& acao)
{
    for (const shell::DireitoExtra& d : shell::DireitosExtras())
        if (d.componente.compare(acao, Qt::CaseInsensitive) == 0)
            return d.legenda.trimmed() + QStringLiteral(" (") + d.grupo + QLatin1Char(')');
    for (const shell::LinhaMenu& m : shell::MenuPrincipal())
        if (m.componente.compare(acao, Qt::CaseInsensitive) == 0) return QString(m.legenda).remove(QLatin1Char('&')).trimmed();
    return acao;
}

bool RegistrarLiberacao(QSqlDatabase db, const QString& formulario, int venda)
{
    if (!UltimaLiberacao()) return false;
    const LiberacaoPendente l = *UltimaLiberacao();
    // Taken out before the insert: if that throws, the release is not left behind to be logged
    // under some later action.
    UltimaLiberacao().reset();
    const auto s = SessaoAtual();
    // The form is "7-ana": the user's id, a hyphen and the login; empty when nobody is logged in.
    const QString usuario = s ? QString::number(s->Id()) + QLatin1Char('-') + s->Login() : QString();
    // A positive number names the sale, 0 means the station's open sale, and a negative one adds
    // nothing.
    const QString daVenda = venda > 0    ? QStringLiteral(" - Venda nº %1").arg(venda)
                            : venda == 0 ? QStringLiteral(" - venda em aberto da estação %1").arg(funcoes::NumeroEstacao())
                                         : QString();
    const QDateTime agora = QDateTime::currentDateTime();
    LogGerente(usuario.left(60), l.gerente.left(60), agora.date(), agora, formulario.left(100),
               (LegendaDireito(l.acao) + daVenda).left(100), db);
    return true;
}

// Create it before the permission is asked: it notes the latest release so that the destructor
// logs only one given during its own lifetime.
LiberacaoDaAcao::LiberacaoDaAcao(QSqlDatabase db, QString formulario, int venda)
    : db_(db), formulario_(std::move(formulario)), venda_(venda),
      desde_(UltimaLiberacao() ? UltimaLiberacao()->serie : 0)
{
}

LiberacaoDaAcao::~LiberacaoDaAcao()
{
    // A serial not above the noted one belongs to an earlier request and is left pending for its
    // own code.
    if (!UltimaLiberacao() || UltimaLiberacao()->serie <= desde_) return;
    // An exception leaving a destructor would end the program.
    try {
        RegistrarLiberacao(db_, formulario_, venda_);
    } catch (const std::exception&) {
        // the command has run and cannot be undone by its log: a lost connection was already
        // told by the command's own statements, and the next one makes it again
    }
}

// A logged-in manager releases by himself, with no dialog. The session is cleared first, so a
// refused dialog does not leave the previous manager's.
bool VerficaUsuarioGerente()
{
    sessao_gerente().reset();
    if (const auto s = SessaoAtual(); s && EhGerente(*s, g_db)) {
        usuario_gerente() = s->Login();
        sessao_gerente() = s;
        return true;
    }
    return DialogoGerente() ? DialogoGerente()() : false;
}

// Gives the stored form of the number. Writing and searching must both pass through here, as the
// search is by equality. Text that is no number would become 0, so callers check it with numerico
// first.
QString ChaveSenhaIdentificadora(const QString& numero)
{
    // The number as a whole number: "007" and "7" are one identification.
    return platform::Segredos::chaveado(QStringLiteral("vendedores.senha"),
                                        QString::number(numero.trimmed().toLongLong()));
}

void GravarSenhaIdentificadora(int codigoVendedor, const QString& numero, QSqlDatabase db)
{
    if (!numerico(numero)) throw Exception(QStringLiteral("A senha de identificação deve ter só números."));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE vendedores SET SENHA = :pS WHERE codigo = :wC"),
                        {{QStringLiteral(":pS"), ChaveSenhaIdentificadora(numero)}, {QStringLiteral(":wC"), codigoVendedor}},
                        db);
}

// Returns the start of a statement and its parameters: the caller appends a SELECT that joins
// vendedores_senha. Running it also writes, since a row still holding the plain number is replaced
// by its keyed form on the way. Nothing is returned for text that is not a number.
std::optional<ConsultaSenha> ConsultaSenhaIdentificadora(const QString& senha)
{
    if (!numerico(senha)) return std::nullopt;
    const QString chave = ChaveSenhaIdentificadora(senha);
    const QString claro = QString::number(senha.trimmed().toLongLong());
    // The select that follows reads the rows as they were before the conversion: a converted row
    // comes from the conversion's own list, a keyed one from the equality.
    return ConsultaSenha{
        QStringLiteral("WITH senha_convertida AS (UPDATE vendedores SET SENHA = :pChaveSenha WHERE trim(SENHA) ~ '^[0-9]+$' "
                       "AND CAST(trim(SENHA) AS NUMERIC) = CAST(:pClaroSenha AS NUMERIC) RETURNING codigo), "
                       "vendedores_senha AS (SELECT codigo FROM senha_convertida UNION "
                       "SELECT codigo FROM vendedores WHERE SENHA = :pChaveSenha2) "),
        {{QStringLiteral(":pChaveSenha"), chave}, {QStringLiteral(":pClaroSenha"), claro}, {QStringLiteral(":pChaveSenha2"), chave}}};
}

// Returns 0 for no seller, 1 for a seller, 2 for a manager and 3 when several sellers share the
// number. `login` is filled only for 1 and 2.
int VerficaUsuarioSenhaIdentificadora(const QString& senha, QString* login)
{
    const auto consulta = ConsultaSenhaIdentificadora(senha);
    if (!consulta) return 0;
    // the manager's mark of a seller whose user was switched off or ended releases nothing
    const QString marca =
        comUsuarios(g_db)
            ? QStringLiteral("CASE WHEN NOT EXISTS (SELECT 1 FROM UCTabUsers u WHERE (u.UCIdUser = v.UCUSERID OR "
                             "(COALESCE(v.UCUSERID, 0) = 0 AND lower(u.UCLogin) = lower(trim(v.LOGIN)))) AND NOT (") +
                  QLatin1String(kUsuarioAtivo) + QStringLiteral(")) THEN v.GERENTE END")
            : QStringLiteral("v.GERENTE");
    // The user is found by the seller's id or, when that is empty, by the login. A seller with no
    // user keeps the mark; one whose user is inactive gets null, which reads as an ordinary seller
    // below.
    QSqlQuery q(g_db);
    funcoes::Executa(q, consulta->com + QStringLiteral("SELECT %1, v.LOGIN FROM vendedores v JOIN vendedores_senha s "
                                                       "ON s.codigo = v.codigo").arg(marca),
                     consulta->parametros);
    if (!q.next()) return 0;
    const QString gerente = q.value(0).toString();
    const QString l = q.value(1).toString();
    // A second row means the number does not identify one person, so no login is given.
    if (q.next()) return 3;
    if (login) *login = l;
    return gerente == QLatin1String("S") ? 2 : 1;
}

ValidacaoGerente::Resultado ValidacaoGerente::Confirmar(const QString& login, const QString& senha)
{
    const QString l = login.trimmed();
    Bloqueio.clear();
    if (const auto s = g_uc ? g_uc->Conferir(l, senha) : std::nullopt) {
        // A correct password of someone who is no manager is answered SemPermissao and does not
        // count as an attempt.
        if (EhGerente(*s, g_db)) {
            usuario_gerente() = l;
            sessao_gerente() = s;
            return Liberado;
        }
        return SemPermissao;
    }
    // a login locked for wrong passwords refuses the right one too: said so, not as a wrong one
    if (g_uc) Bloqueio = g_uc->BloqueioDoLogin(l);
    ++Tentativas;
    // The third wrong password on the same object gives Esgotado; the count is not reset here.
    return Tentativas >= 3 ? Esgotado : Invalido;
}

void LiberacaoBloqueio::LimparFalhas() { g_falhas.clear(); }

QString LiberacaoBloqueio::Mensagem(Resultado r)
{
    switch (r) {
    case SenhaIncorreta: return QStringLiteral("A senha está incorreta, por favor verifique!");
    case SemPermissao:
        return QStringLiteral("Usuário não tem permissão para liberar, verifique!\r") + QString::fromUtf8(kOndeMarcarGerente);
    case Pausado:
        return QStringLiteral("Muitas tentativas erradas nesta estação: aguarde alguns minutos antes de tentar de novo.");
    case Liberado: break;
    }
    return {};
}

LiberacaoBloqueio::Resultado LiberacaoBloqueio::ConfirmarLogin(const QString& login, const QString& senha)
{
    const QString l = login.trimmed();
    // The reference stays valid while other logins are added, as a std::map does not move its
    // entries.
    Falhas& f = g_falhas[l.toLower() + QLatin1Char('|') + estacao];
    const QDateTime t = agora();
    // During the pause the password is not even checked, so a right one is refused as well.
    if (f.ate.isValid() && t < f.ate) return Pausado;
    const auto falhou = [&](Resultado r) {
        if (++f.n >= kFalhas) {
            // The count restarts with the pause: once it ends, kFalhas new mistakes are needed for
            // the next.
            f.n = 0;
            f.ate = t.addSecs(kPausaSegundos);
        }
        return r;
    };
    bloqueio.clear();
    const auto s = g_uc ? g_uc->Conferir(l, senha) : std::nullopt;
    if (!s) {
        // a login locked for wrong passwords refuses the right one too: said so, not as a wrong one
        if (g_uc) bloqueio = g_uc->BloqueioDoLogin(l);
        return falhou(SenhaIncorreta);
    }
    if (!EhGerente(*s, g_db)) return falhou(SemPermissao);
    // When an object is named, being a manager is not enough: the right to it is needed too. g_uc
    // cannot be null here, since the session came from it.
    if (!pObjectName.trimmed().isEmpty() && !g_uc->TemDireito(*s, pObjectName))
        return falhou(SemPermissao);
    f = Falhas();
    usuario_gerente() = s->Login();
    sessao_gerente() = s;
    return Liberado;
}

// Takes one typed text, read as the suspended user's password or as a seller's identification
// number according to `tipo`. Mistakes count under pUsuario, the user who is blocked, not under
// whoever types.
LiberacaoBloqueio::Resultado LiberacaoBloqueio::Confirmar(const QString& digitado)
{
    const QString chaveFalha = pUsuario.toLower() + QLatin1Char('|') + estacao;
    Falhas& f = g_falhas[chaveFalha];
    const QDateTime t = agora();
    if (f.ate.isValid() && t < f.ate) return Pausado;
    const auto falhou = [&](Resultado r) {
        if (++f.n >= kFalhas) {
            f.n = 0;
            f.ate = t.addSecs(kPausaSegundos);
        }
        return r;
    };
    const auto liberou = [&] {
        f = Falhas();
        return Liberado;
    };
    // This type is not released here; the answer is given without counting a mistake.
    if (tipo == TTipoBloqueio::wProtecaoTela) return SenhaIncorreta;
    bloqueio.clear();
    if (tipo == TTipoBloqueio::wSuspender && g_uc && !pUsuario.isEmpty()) {
        // The user's own password is tried first. A text that fails here may still be an
        // identification number, so the mistake is counted only further down.
        if (g_uc->VerificaUsuario(pUsuario, digitado)) return liberou();
        // the suspended user's login locked for wrong passwords refuses the right one too
        bloqueio = g_uc->BloqueioDoLogin(pUsuario);
    }
    if (!numerico(digitado)) return falhou(SenhaIncorreta);
    QString login;
    const int r = VerficaUsuarioSenhaIdentificadora(digitado, &login);
    // A number shared by several sellers is answered like a wrong one.
    if (r == 0 || r == 3) return falhou(SenhaIncorreta);
    if (tipo == TTipoBloqueio::wSuspender) {
        // The suspended user by identity (same login), or a manager.
        if (login.compare(pUsuario, Qt::CaseInsensitive) == 0 || r == 2) return liberou();
        return falhou(SemPermissao);
    }
    // Outside a suspension only a manager releases; a known seller without the mark counts as a
    // mistake.
    if (r != 2) return falhou(SemPermissao);
    if (pObjectName.trimmed().isEmpty()) {
        usuario_gerente() = login;
        return liberou();
    }
    // The number yields only a login, so the user is looked up to ask for the right; a seller
    // without a user is refused.
    const auto u = g_uc ? g_uc->UsuarioPorLogin(login) : std::nullopt;
    if (u && g_uc->TemDireito(u->id, pObjectName)) {
        usuario_gerente() = login;
        return liberou();
    }
    return falhou(SemPermissao);
}

// The day comes from `data` and only the time of day from `hora`. The texts are stored as given:
// RegistrarLiberacao cuts them before calling.
void LogGerente(const QString& usuario, const QString& gerente, const QDate& data, const QDateTime& hora,
                const QString& formulario, const QString& acao, QSqlDatabase db)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO LOGS_GERENTE (data, hora, usuario, gerente, formulario, acao) VALUES "
                                       "(:pD, :pH, :pU, :pG, :pF, :pA)"),
                        {{QStringLiteral(":pD"), data},
                         {QStringLiteral(":pH"), hora.time()},
                         {QStringLiteral(":pU"), usuario},
                         {QStringLiteral(":pG"), gerente},
                         {QStringLiteral(":pF"), formulario},
                         {QStringLiteral(":pA"), acao}},
                        db);
}

}  // namespace UFuncoesUsuarios
