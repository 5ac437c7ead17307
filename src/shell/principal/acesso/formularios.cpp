/*
 * Creates, finds, shows and closes the program's forms by class name. AbrirForm looks for a live
 * instance in g_abertos, otherwise has the registry's opener make one, and then hands it to the
 * host, shows it as a window or runs it modally. Forms free themselves on closing, and the map's
 * QPointers turn null by themselves, so its readers test the pointer and not just the entry. The
 * host and the access control are borrowed pointers, set from outside.
 */
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/janela_mdi.h"

#include "shell/ui/modal.h"

#include <QMdiSubWindow>

#include "platform/acesso/controle_acesso.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace shell {
namespace {

HospedeFormularios g_padrao;
// Never null, so it is called without a test: DefinirHospede(nullptr) puts the default host back.
// A host must be withdrawn that way before it is destroyed.
HospedeFormularios* g_hospede = &g_padrao;
platform::ControleAcesso* g_uc = nullptr;
std::map<QString, QPointer<QWidget>> g_abertos;

}  // namespace

const QString kFormIndisponivel = QStringLiteral("Esta tela ainda não está disponível nesta versão do sistema.");

void RegistroFormularios::Registrar(const QString& classe, Abridor abridor) { abridores_[classe] = std::move(abridor); }

// An unknown class is no error: the null widget makes AbrirForm build its placeholder.
Aberta RegistroFormularios::Criar(const QString& classe) const
{
    auto it = abridores_.find(classe);
    return it == abridores_.end() ? Aberta{} : it->second();
}

QStringList RegistroFormularios::Classes() const
{
    QStringList r;
    for (const auto& [c, a] : abridores_) r << c;
    return r;
}

RegistroFormularios& Formularios()
{
    static RegistroFormularios r;
    return r;
}

void DefinirHospede(HospedeFormularios* h) { g_hospede = h ? h : &g_padrao; }
void DefinirControleAcesso(platform::ControleAcesso* c) { g_uc = c; }
platform::ControleAcesso* vUserControl() { return g_uc; }

QString TiraEcomercial(const QString& texto)
{
    QString r;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto[i] == QLatin1Char('&')) {
            // "A && B" becomes "A & B": the first mark writes one and skips its twin. A single
            // mark, even at the end, is dropped.
            if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('&')) r += QLatin1Char('&'), ++i;
            continue;
        }
        r += texto[i];
    }
    return r;
}

QWidget* FormAberto(const QString& classe)
{
    auto it = g_abertos.find(classe);
    return it == g_abertos.end() ? nullptr : it->second.data();
}

void FecharForm(const QString& classe)
{
    if (QWidget* w = FormAberto(classe)) {
        QWidget* janela = funcoes::JanelaMdiDe(w);
        if (!janela) janela = w;
        janela->close();
    }
}

bool FecharFormsAbertos()
{
    // Closing a form can free others or change g_abertos, so the loop runs over a copy whose
    // pointers turn null for a form that went meanwhile.
    std::vector<QPointer<QWidget>> abertos;
    for (const auto& [c, w] : g_abertos)
        if (w) abertos.emplace_back(w);
    for (const QPointer<QWidget>& w : abertos) {
        if (!w) continue;
        QWidget* janela = funcoes::JanelaMdiDe(w);
        if (!janela) janela = w;
        if (janela->isVisible() && !janela->close()) return false;
    }
    return true;
}

QEvent::Type EventoReaberto()
{
    static const QEvent::Type tipo = QEvent::Type(QEvent::registerEventType());
    return tipo;
}

bool AbrirForm(const QString& classe, platform::ControleAcesso* uc, const QString& legenda,
               const std::function<void(QWidget*)>& preparo, bool modal)
{
    QWidget* w = FormAberto(classe);
    bool filho = true;
    const bool novo = !w;
    if (!w) {
        Aberta a = Formularios().Criar(classe);
        if (!a.widget) {
            auto* p = new QWidget;
            auto* l = new QVBoxLayout(p);
            l->addWidget(new QLabel(kFormIndisponivel, p));
            a = {p, true};
        }
        w = a.widget;
        // A modal call or a dialog never becomes a child window, whatever its opener says.
        filho = a.filhoMdi && !modal && !qobject_cast<QDialog*>(w);
        // The name is the class without its first letter, "TFrmX" giving "FrmX";
        // VerificaFormCriado compares with it.
        if (w->objectName().isEmpty()) w->setObjectName(classe.mid(1));
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!legenda.isEmpty() || w->windowTitle().isEmpty()) w->setWindowTitle(TiraEcomercial(legenda));
        // Kept on the widget because a later call finds only the widget, no longer the Aberta that
        // told how to show it.
        w->setProperty("qvr_filho", filho);
        g_abertos[classe] = w;
        QObject::connect(w, &QObject::destroyed, [] { g_hospede->FormFechado(); });
        if (uc) uc->Log(TiraEcomercial(legenda), 1);
    } else {
        filho = w->property("qvr_filho").toBool();
        // Sent, not posted: the form has handled it before `preparo` runs.
        QEvent reaberto(EventoReaberto());
        QCoreApplication::sendEvent(w, &reaberto);
    }
    g_hospede->OcultarPainelInicial();
    if (preparo) preparo(w);
    // Already open in a child window, asked again (by the menu, or modal by another window such as
    // the sale screen): it comes in front with the cursor where it was left, so that what is typed
    // next is its own, never the window's that was in front (modality means nothing to a child
    // window).
    if (!novo && funcoes::JanelaMdiDe(w)) {
        funcoes::TrazerAFrente(w);
        return true;
    }
    if (modal) {
        if (auto* d = qobject_cast<QDialog*>(w)) {
            // The dialog must outlive its own closing until the result has been read; it is then
            // deleted by hand.
            d->setAttribute(Qt::WA_DeleteOnClose, false);
            // opened by a key: what is typed right behind it is its own
            const bool ok = funcoes::ExecutarModalDigitado(*d) == QDialog::Accepted;
            delete d;
            return ok;
        }
        funcoes::MostrarModalDigitado(*w);
        return true;
    }
    if (filho) g_hospede->MostrarFilho(w);
    else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return true;
}

bool HaFormAberto()
{
    for (const auto& [c, w] : g_abertos)
        if (w) return true;
    return false;
}

bool VerificaFormCriado(const QString& nome)
{
    // Top-level widgets include windows not opened through AbrirForm; child windows are not
    // top-level, so they are looked for in g_abertos.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome) return true;
    for (const auto& [c, w] : g_abertos)
        if (w && w->objectName() == nome) return true;
    return false;
}

}  // namespace shell
