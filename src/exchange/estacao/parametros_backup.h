#pragma once
// The station's row of parametros_backup: only its wallpaper picture has a use. Saving creates the
// row with the station's number when there is none.

#include <QSqlDatabase>
#include <QString>

namespace exchange {

inline const QString kFiltroImagens =
    QStringLiteral("Todas as imagens (*.bmp *.jpg *.jpeg *.png);;Bitmap do Windows (*.bmp);;Formato JPEG (*.jpg *.jpeg);;PNG (*.png)");

QString LerPapelDeParede(QSqlDatabase db, int estacao);
void GravarPapelDeParede(QSqlDatabase db, int estacao, const QString& caminho);

}  // namespace exchange
