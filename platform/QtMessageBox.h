#pragma once
#include "services/MessageBox.h"

class QtMessageBox final : public MessageBox
{
public:
    void show(const QString &text, const QString &title, Icon icon) override;
};
