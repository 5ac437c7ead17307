#pragma once
// What the report forms use of the application shell, reached through small interfaces until the
// shell provides them: the form opener of the menus (AbrirForm), the look-up window
// (TPesquisaDados), the emitter's parameters (TDMGerais.ParametrosNFE), the grid export
// (ExportarGridXLSX) and the desktop (where to save a file, opening it with its program). The
// defaults do nothing harmful: no log line, no pick, empty parameters.

#include "platform/interlocutor.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractItemModel;

namespace relatorios {

// AbrirForm: called when a form is created from a menu item (the shell logs action 1 with the
// caption without "&" and hides its home panel).
class AbridorForms {
public:
    virtual ~AbridorForms() = default;
    virtual void formCriado(QWidget* form, const QString& captionMenu) { (void)form; (void)captionMenu; }
    virtual void mostrar(QWidget* form) { form->show(); form->raise(); form->activateWindow(); }
};
AbridorForms* abridorForms();
void setAbridorForms(AbridorForms* a);  // nullptr: the default

// One instance per form class: created when the variable is empty, shown again otherwise (with the
// filters as the user left them). The variable empties itself when the form is freed.
template <typename Form, typename... Args>
Form* AbrirForm(QPointer<Form>& variavel, const QString& captionMenu, Args&&... args)
{
    if (!variavel) {
        variavel = new Form(std::forward<Args>(args)...);
        variavel->setAttribute(Qt::WA_DeleteOnClose);
        QString semE = captionMenu;
        abridorForms()->formCriado(variavel, semE.remove(QLatin1Char('&')));
    }
    abridorForms()->mostrar(variavel);
    return variavel;
}

// TPesquisaDados: the look-up window, configured by the form.
struct ConfigPesquisa {
    QString tabela;
    QString campoBusca = QStringLiteral("nome");
    QString chave = QStringLiteral("codigo");
    QString colunas = QStringLiteral("nome, codigo");
    QString filtro = QStringLiteral("1 = 1");
    QString titulo;
    QStringList legendas;
};
class PesquisaDados {
public:
    virtual ~PesquisaDados() = default;
    // The chosen row (column name -> value), or nullopt when the user cancels.
    virtual std::optional<QVariantMap> Execute(const ConfigPesquisa& cfg) { (void)cfg; return std::nullopt; }
};
PesquisaDados* pesquisaDados();
void setPesquisaDados(PesquisaDados* p);

// TDMGerais.ParametrosNFE: fields of the station's emitter row.
class ParametrosNFE {
public:
    virtual ~ParametrosNFE() = default;
    virtual QVariant campo(const QString& nome) const { (void)nome; return QVariant(); }
};
ParametrosNFE* parametrosNFE();
void setParametrosNFE(ParametrosNFE* p);

// The main menu's captions the reports read: the mechanic entry ("Mecânico", or "E&letricista" where
// the installation names its workers so). Default: no caption (the mechanic's words).
class MenuRelatorios {
public:
    virtual ~MenuRelatorios() = default;
    virtual QString legendaMecanico() const { return {}; }
};
MenuRelatorios* menuRelatorios();
void setMenuRelatorios(MenuRelatorios* m);

// The desktop: the save dialog and the program that opens a file.
class Area {
public:
    virtual ~Area() = default;
    virtual QString salvarComo(const QString& titulo, const QString& nomeSugerido, const QString& filtro);
    virtual void abrir(const QString& arquivo);
};
Area* areaTrabalho();
void setAreaTrabalho(Area* a);

// ExportarGridXLSX: the rows of a grid to a workbook the user saves. Default: our own writer.
class ExportadorGrade {
public:
    virtual ~ExportadorGrade() = default;
    // The failure and the question whether to open the file go to `quem`.
    virtual bool ExportarGridXLSX(const QAbstractItemModel& modelo, const QString& nomeSugerido, platform::Interlocutor& quem);
};
ExportadorGrade* exportadorGrade();
void setExportadorGrade(ExportadorGrade* e);

}  // namespace relatorios
