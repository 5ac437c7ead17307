/*
 * Holds the services the report forms call in the application shell, one replaceable instance of
 * each kind. A form asks an accessor for the service at the time of use and gets either the object
 * the shell installed or a built-in default, so the accessors never return null. The desktop and
 * grid export defaults do real work: the export asks the desktop for a file name, writes the
 * workbook, then offers to open it.
 */
#include "servicos.h"

#include "planilha.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace relatorios {

namespace {

// The installed object is borrowed: nothing here deletes it, so whoever installs it keeps it alive
// until another, or nullptr, takes its place.
template <typename T>
struct Registro {
    T padrao;
    T* atual = nullptr;
    T* obter() { return atual ? atual : &padrao; }
};

// Each registry is a local static, built on first call, so a setter may run during start-up
// whatever the order of initialisation.
Registro<AbridorForms>& abridores() { static Registro<AbridorForms> r; return r; }
Registro<PesquisaDados>& pesquisas() { static Registro<PesquisaDados> r; return r; }
Registro<ParametrosNFE>& parametros() { static Registro<ParametrosNFE> r; return r; }
Registro<MenuRelatorios>& menus() { static Registro<MenuRelatorios> r; return r; }
Registro<Area>& areas() { static Registro<Area> r; return r; }
Registro<ExportadorGrade>& exportadores() { static Registro<ExportadorGrade> r; return r; }

}  // namespace

AbridorForms* abridorForms() { return abridores().obter(); }
void setAbridorForms(AbridorForms* a) { abridores().atual = a; }
PesquisaDados* pesquisaDados() { return pesquisas().obter(); }
MenuRelatorios* menuRelatorios() { return menus().obter(); }
void setMenuRelatorios(MenuRelatorios* m) { menus().atual = m; }
void setPesquisaDados(PesquisaDados* p) { pesquisas().atual = p; }
ParametrosNFE* parametrosNFE() { return parametros().obter(); }
void setParametrosNFE(ParametrosNFE* p) { parametros().atual = p; }
Area* areaTrabalho() { return areas().obter(); }
void setAreaTrabalho(Area* a) { areas().atual = a; }
ExportadorGrade* exportadorGrade() { return exportadores().obter(); }
void setExportadorGrade(ExportadorGrade* e) { exportadores().atual = e; }

QString Area::salvarComo(const QString& titulo, const QString& nomeSugerido, const QString& filtro)
{
    // A cancelled dialog returns an empty string, which ExportarGridXLSX takes as the user giving
    // up.
    return QFileDialog::getSaveFileName(nullptr, titulo, nomeSugerido, filtro);
}

void Area::abrir(const QString& arquivo)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

// True means the workbook was written, whether or not the user opens it; a cancelled dialog and a
// failed write both give false, but only the failure shows a message.
bool ExportadorGrade::ExportarGridXLSX(const QAbstractItemModel& modelo, const QString& nomeSugerido, platform::Interlocutor& quem)
{
    QString arq = areaTrabalho()->salvarComo(QStringLiteral("Salvar"), nomeSugerido, QStringLiteral("Planilha (*.xlsx)"));
    if (arq.isEmpty()) return false;
    if (!arq.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) arq += QStringLiteral(".xlsx");
    QString erro;
    if (!exportarModelo(modelo, arq, &erro)) {
        quem.erro(QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: ") + erro);
        return false;
    }
    if (quem.pergunta(QStringLiteral("Arquivo gerado com sucesso, deseja abrir?"))) areaTrabalho()->abrir(arq);
    return true;
}

}  // namespace relatorios
