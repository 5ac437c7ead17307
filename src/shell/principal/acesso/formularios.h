#pragma once
// Opening forms by class name. Each library registers an opener per form class it makes
// (registrarFormularios, called by the program); AbrirForm keeps one instance per class, logs the
// first opening through the user-access component, hides the main window's home panel and shows the
// form as a child window or a window of its own. A class without an opener opens a placeholder
// titled with the caption.

#include <QPointer>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>

namespace platform {
class ControleAcesso;
}

namespace shell {

struct Aberta {
    QWidget* widget = nullptr;
    bool filhoMdi = true;  // a child window of the main window; false: a window of its own
};

class RegistroFormularios {
public:
    using Abridor = std::function<Aberta()>;
    void Registrar(const QString& classe, Abridor abridor);
    bool Tem(const QString& classe) const { return abridores_.count(classe) > 0; }
    Aberta Criar(const QString& classe) const;  // nullptr widget for an unknown class
    QStringList Classes() const;

private:
    std::map<QString, Abridor> abridores_;
};

// Where forms show: the main window installs itself.
class HospedeFormularios {
public:
    virtual ~HospedeFormularios() = default;
    virtual void MostrarFilho(QWidget* w) { w->show(); }
    virtual void OcultarPainelInicial() {}
    // A form opened here is gone (closed and freed): the home panel may be due again.
    virtual void FormFechado() {}
};

RegistroFormularios& Formularios();
void DefinirHospede(HospedeFormularios* h);  // nullptr: forms show as windows of their own
void DefinirControleAcesso(platform::ControleAcesso* c);
platform::ControleAcesso* vUserControl();

// The caption without its accelerator marks ("&&" stays one "&").
QString TiraEcomercial(const QString& texto);

// The event a form already open receives when the menu opens it again: a form that shows figures
// read when it opened reads them again on it (the dashboard), the others ignore it.
QEvent::Type EventoReaberto();

// Opens (or brings forward) the form of the class. Modal: returns whether it closed with OK.
bool AbrirForm(const QString& classe, platform::ControleAcesso* uc, const QString& legenda,
               const std::function<void(QWidget*)>& preparo = {}, bool modal = false);
// The open instance of a class (nullptr when none).
QWidget* FormAberto(const QString& classe);
void FecharForm(const QString& classe);
// Closes every form opened here (its child window, or its own window); each is asked as its close
// asks (unsaved work). False when one refused, which stays open with those not yet asked.
bool FecharFormsAbertos();
// A form opened here is still open (in the main window's area or in a window of its own).
bool HaFormAberto();
// A form with that object name is open.
bool VerificaFormCriado(const QString& nome);
// The placeholder's text.
extern const QString kFormIndisponivel;

}  // namespace shell
